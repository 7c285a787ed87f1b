// The trap room, a fixture for the explorer: one face, a hall with a key on the mat, a cabinet that
// the key opens with a coin inside, and the door that the key unlocks.
//
// Its fault, on purpose: the cabinet uses the key up one step too early (the key's last use is the
// door's), so a player who opens the cabinet, as the hints advise, can no longer get out; one who
// goes to the door first escapes. The explorer is to name the tap on the cabinet. Two more: a tap on
// the mat shows a message whose key the room's texts lack, and the slot on the wall takes a coin
// whenever one was found, so that a second tap leaves the count below zero.
#pragma once

#include "engine/container/LifetimeScope.h"
#include "karv/base/KarvName.h"
#include "karv/room/RoomFace.h"

namespace TrapRoom {

KARV_NAMED_ENUM(Flags, First, GetItemKey, CabinetOpened, GetItemCoin, DoorOpened)
KARV_NAMED_ENUM(Faces, Hall)
KARV_NAMED_ENUM(Items, Key, Coin)

constexpr const char* UNKNOWN_MESSAGE_KEY = "mat.dusty";

// The room scene's container scope. Scene files name it <TrapRoomConfiguration/>.
class Configuration : public Engine::LifetimeScope {
 public:
  void Configure(Engine::Container& builder) override;
};

class FaceHall : public Karv::RoomFace {
 public:
  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;
};

}  // namespace TrapRoom
