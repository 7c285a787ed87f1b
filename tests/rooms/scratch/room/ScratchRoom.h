// The scratch room: one face, a hall whose door opens with the key under the mat.
#pragma once

#include "engine/container/LifetimeScope.h"
#include "karv/base/KarvName.h"
#include "karv/room/RoomFace.h"

namespace Scratch {

KARV_NAMED_ENUM(Flags, First, GetItemKey, DoorOpened)
KARV_NAMED_ENUM(Faces, Hall)
KARV_NAMED_ENUM(Items, Key)

// The room scene's container scope. Scene files name it <Configuration/>.
class Configuration : public Engine::LifetimeScope {
 public:
  void Configure(Engine::Container& builder) override;
};

class FaceHall : public Karv::RoomFace {
 public:
  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;
};

}  // namespace Scratch
