// The test room's panel of small locks (testroom/PanelLock.xml), shown in the input window under the
// name "PanelLock":
//   Tiles:  a picture tile (4 states), a letter tile (A, B, C) and a pick tile (2 states); the enter
//           button checks them against TILES_KEY and sets DoorUnlocked.
//   Wheels: two ten-state number wheels, opened at WHEELS_KEY; they set LampMade.
//   Keypad: keys 0, 1, 2 and an undo key, typed in attempts of KEYPAD_KEY's length; sets DoorOpened.
//           Its row Display shows the attempt as KEYPAD_SYMBOLS, shakes a wrong one and starts over.
#pragma once

#include <string>
#include <vector>

#include "karv/inputs/InputViewContent.h"

namespace Karv {
class NumberUpDownChecker;
class SerialInputChecker;
class StateInputChecker;
}  // namespace Karv

namespace TestRoom {

constexpr const char* PANEL_LOCK = "PanelLock";
inline const std::vector<int> TILES_KEY = {1, 2, 1};
inline const std::vector<int> WHEELS_KEY = {9, 3};
constexpr int WHEEL_STATES = 10;
inline const std::vector<int> KEYPAD_KEY = {2, 0, 1};
inline const std::vector<std::string> KEYPAD_SYMBOLS = {"a", "b", "c"};
// The sound of a tile tap (the wheels always click).
constexpr const char* TILE_SOUND = "Get";

// A room scene with the panel alone in the input window ("Canvas/Stage/InputView/PanelLock"), under
// the test room's scope, with an object-asset manager and a curtain.
extern const char* const LOCK_SCENE_XML;

class PanelLockContent : public Karv::InputViewContent {
 public:
  using InputViewContent::Init;
  void Init(Karv::RoomModel& roomModel) override;

  Karv::StateInputChecker* tiles = nullptr;
  Karv::NumberUpDownChecker* wheels = nullptr;
  Karv::SerialInputChecker* keypad = nullptr;
};

}  // namespace TestRoom
