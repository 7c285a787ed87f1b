/*
 * Builds the test room's two faces, its door lock and its scope, and holds the scene text that
 * joins them. On load, the scope puts the configuration and the room model in the container; each
 * Init then ties objects to flags and taps to changes of the model. The clips share that model and
 * no other state: taps set flags, and bindings and subscriptions react to them. So the lock sets
 * DoorUnlocked, its own subscription answers with the accepted effect, and the front door's next
 * tap reads the same flag to let the player out.
 */
#include "tests/karv/testroom/TestRoomViews.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "karv/inputs/StateInputChecker.h"
#include "karv/room/RoomView.h"
#include "karv/scenes/ContainerConfiguration.h"
#include "karv/state/RoomModel.h"
#include "tests/karv/testroom/TestRoom.h"

namespace TestRoom {

void FrontFace::Init(Karv::RoomModel& roomModel) {
  left = Faces::Back;
  right = Faces::Back;
  up = BOX_ZOOM;
  Karv::RoomModel* model = &roomModel;
  // Box and BoxOpened hang on opposite conditions of one flag, so setting BoxOpened in the tap
  // below swaps the two pictures without the handler touching either object.
  Bind("Box", Karv::FlagNode::Not(Flags::BoxOpened), roomModel);
  Bind("BoxOpened", Flags::BoxOpened, roomModel);
  AddOnClick("Box", [model] { model->SetFlag(Flags::BoxOpened); });
  RegisterAsItem("BoxOpened/Key", Items::Key, Flags::GetItemKey, roomModel, nullptr, "", KEY_EXTENT);
  // Locked, the door opens its lock; unlocked, the player walks out.
  AddOnClick("Door", [this, model] {
    // The state is read at the time of the tap, not at Init, so the same handler serves the locked
    // and the unlocked door.
    if (!model->GetFlag(Flags::DoorUnlocked)) return model->ShowInputView(InputViews::DoorLock);
    model->SetFlag(Flags::DoorOpened);
    Engine::SceneObject* parent = Object()->Parent();
    // Escape belongs to the RoomView on the face's parent object. A face without a parent, or
    // under one that has no RoomView, still sets DoorOpened but starts no escape.
    if (auto* view = parent ? parent->GetComponent<Karv::RoomView>() : nullptr) view->Escape(*model);
  });
}

void BackFace::Init(Karv::RoomModel& roomModel) {
  left = Faces::Front;
  right = Faces::Front;
  up = BOX_ZOOM;
  RegisterAsItem("Coin", Items::Coin, Flags::GetItemCoin, roomModel, nullptr, "", COIN_EXTENT);
}

void DoorLockContent::Init(Karv::RoomModel& roomModel) {
  highFPS = true;
  model = &roomModel;
  Karv::RoomModel* m = model;
  if (auto* tiles = Find<Karv::StateInputChecker>("Tiles")) {
    // Entry depends on LampMade through a callback, so a lamp made after Init counts too. The
    // callback captures the local pointer and needs nothing from the clip.
    tiles->Init(DOOR_CODE, Flags::DoorUnlocked, roomModel, [m] { return m->GetFlag(Flags::LampMade); });
    // Each tile has the states 0 to 2, and DOOR_CODE {1, 2} asks for Tile0 in state 1 and Tile1 in
    // state 2.
    tiles->AddButton("Tile0", DOOR_TILE_STATES);
    tiles->AddButton("Tile1", DOOR_TILE_STATES);
    tiles->AddEnterButton();
  }
  roomModel.SubscribeFlag(this, Flags::DoorUnlocked, [this] { PlayInputViewAccepted(nullptr, *model); });
}

void RoomScope::Configure(Engine::Container& builder) {
  builder.RegisterInstance(std::make_unique<Karv::RoomConfiguration>(Configuration()));
  Karv::ContainerConfiguration::RegisterRoomModel(builder);
}

// These strings are the tags that scene files use, such as TestRoomScope in the scene below.
// Renaming one here means renaming it in the scene text and templates as well, which the compiler
// can't check.
ENGINE_REGISTER_COMPONENT_AS(FrontFace, "TestRoomFrontFace");
ENGINE_REGISTER_COMPONENT_AS(BackFace, "TestRoomBackFace");
ENGINE_REGISTER_COMPONENT_AS(DoorLockContent, "TestRoomDoorLock");
ENGINE_REGISTER_COMPONENT_AS(RoomScope, "TestRoomScope");

const char* const VIEWS_SCENE_XML = R"(<scene>
<object name="Canvas"><CanvasScaler mode="fit" reference="720,1280"/><DisplayManager mob-width="720" mob-height="1280"/>
  <MainController/><TestRoomScope/>
  <object name="Stage" anchor="stretch"><CanvasGroup/>
    <object name="RoomView" anchor="stretch"><RoomView/>
      <instance template="testroom/Front.xml"/>
      <instance template="testroom/Back.xml"/>
      <instance template="testroom/BoxZoom.xml"/>
      <object name="Overlays" anchor="stretch">
        <object name="Dark" anchor="stretch" active="false"><OverlayRoomObject/><Image color="#000000cc" raycast="true"/></object>
      </object>
    </object>
    <object name="RoomWebUI"><object name="WebArrow"/></object>
    <instance template="templates/RoomButtons.xml"/>
    <object name="InputView" anchor="stretch"><WindowView/><InputView/>
      <object name="Shade" anchor="stretch"><Image color="#00000088" raycast="true"/></object>
      <object name="WebUI"/>
      <instance template="testroom/DoorLock.xml"/>
      <object name="Spare" size="500,500"><RoomClip/><Image color="#ffffff" raycast="true"/></object>
      <object name="CloseButton" anchor="top-right" pivot="1,1" pos="-20,-20" size="100,100"><Image color="#3b3029"/>
        <Button on-click="PickWindowView.OnCloseClick"/></object>
    </object>
    <object name="Curtain" anchor="stretch"><CanvasGroup alpha="0"/><Image color="#000000" raycast="true"/><UIEffect/></object>
  </object>
</object>
<object name="Assets"><ObjectAssetManager/></object>
</scene>)";

}  // namespace TestRoom
