/*
 * Connects up to three code locks in one input view to the room model, and holds the scene text
 * that shows them. Init looks each lock up by name and skips one that isn't found, so a panel may
 * hold only some of them. Each lock has its own key and flag: DoorUnlocked for the tiles, LampMade
 * for the wheels and DoorOpened for the keypad.
 */
#include "tests/karv/testroom/TestRoomLocks.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "karv/inputs/NumberUpDownChecker.h"
#include "karv/inputs/SerialInputChecker.h"
#include "karv/inputs/SerialInputField.h"
#include "karv/inputs/StateInputChecker.h"
#include "tests/karv/testroom/TestRoom.h"

namespace TestRoom {

void PanelLockContent::Init(Karv::RoomModel& roomModel) {
  InputViewContent::Init(roomModel);
  tiles = Find<Karv::StateInputChecker>("Tiles");
  if (tiles) {
    tiles->Init(TILES_KEY, Flags::DoorUnlocked, roomModel);
    tiles->AddButton("Tile0", 0, TILE_SOUND);
    tiles->AddButton("Tile1", 0, TILE_SOUND);
    tiles->AddButton("Tile2", 2, TILE_SOUND);
    tiles->AddEnterButton();
  }
  wheels = Find<Karv::NumberUpDownChecker>("Wheels");
  if (wheels) wheels->Init(WHEELS_KEY, WHEEL_STATES, Flags::LampMade, roomModel);
  keypad = Find<Karv::SerialInputChecker>("Keypad");
  if (keypad) {
    keypad->Init(KEYPAD_KEY, Flags::DoorOpened, roomModel);
    // Key0, Key1 and Key2 enter the symbols 0, 1 and 2.
    for (int symbol = 0; symbol < 3; ++symbol) keypad->AddButton("Key" + std::to_string(symbol), symbol);
    keypad->AddUndoButton("Undo");
    // Looked up only once the keypad is found, because the field is initialised with it.
    if (auto* display = Find<Karv::InputCodeField>("Keypad/Display")) display->Init("Code", KEYPAD_SYMBOLS, *keypad);
  }
}

const char* const LOCK_SCENE_XML = R"(<scene>
<object name="Canvas"><CanvasScaler mode="fit" reference="720,1280"/><MainController/><TestRoomScope/>
  <object name="Stage" anchor="stretch"><CanvasGroup/>
    <object name="InputView" anchor="stretch"><WindowView/><InputView/>
      <instance template="testroom/PanelLock.xml"/>
    </object>
    <object name="Curtain" anchor="stretch"><CanvasGroup alpha="0"/><Image color="#000000" raycast="true"/><UIEffect/></object>
  </object>
</object>
<object name="Assets"><ObjectAssetManager/></object>
</scene>)";

ENGINE_REGISTER_COMPONENT_AS(PanelLockContent, "TestRoomPanelLock");

}  // namespace TestRoom
