// The test room on screen: its faces as room clips, its one code lock, the container scope that
// builds its model, and a scene that puts them together with the room view, the framework's four
// navigation buttons (templates/RoomButtons.xml) and the input view. Framework tests of the views load it through a
// headless stage.
//
//   Front: Box (its lid drawn over it) opens into BoxOpened, whose Key is picked up (within 24 units
//          around it); Door opens the lock DoorLock, and once it is unlocked lets the player out
//          (DoorOpened, the room view's escape). Left and right lead to Back, up to the close-up BoxZoom.
//   Back:  Coin (picked up within 20 units around it); left and right lead to Front, up to BoxZoom.
//   BoxZoom: a close-up reachable from both; back returns to where the player came from, a tap on
//          its background shows "box.locked".
//   InputView: the window of DoorLock (high frame rate) and of Spare, a plain panel (low rate).
//          DoorLock's two letter tiles read DOOR_CODE ("B", "C") at its enter button once the lamp is
//          made (LampMade): the door is unlocked and the window closes.
//   Overlays/Dark: an overlay over every face, hidden at first.
#pragma once

#include <string>
#include <vector>

#include "karv/views/RoomClip.h"
#include "karv/room/RoomFace.h"
#include "engine/container/LifetimeScope.h"

namespace TestRoom {

constexpr const char* BOX_ZOOM = "BoxZoom";
inline const std::vector<int> DOOR_CODE = {1, 2};
constexpr int DOOR_TILE_STATES = 3;
constexpr float COIN_EXTENT = 20;
// The key's picture is 80 x 40: its region reaches the smallest tap target a finger hits (88).
constexpr float KEY_EXTENT = 24;

class FrontFace : public Karv::RoomFace {
 public:
  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;
};

class BackFace : public Karv::RoomFace {
 public:
  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;
};

// The door's code lock: animates while shown, so it asks for the high frame rate.
class DoorLockContent : public Karv::RoomClip {
 public:
  using RoomClip::Init;
  void Init(Karv::RoomModel& roomModel) override;
  Karv::RoomModel* model = nullptr;
};

// Registers the room's configuration and its one model in the scene's container.
class RoomScope : public Engine::LifetimeScope {
 public:
  void Configure(Engine::Container& builder) override;
};

// The room scene (see above), on a 720 x 1280 stage.
extern const char* const VIEWS_SCENE_XML;

}  // namespace TestRoom
