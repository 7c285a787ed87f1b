// The shelf wall, right of the door: the bucket on the floor, the box shelf with two lock boxes and
// the panel at the door's corner.
#pragma once

#include "karv/room/RoomFace.h"

namespace Paint {

class FaceShelf : public Karv::RoomFace {
 public:
  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;
};

}  // namespace Paint
