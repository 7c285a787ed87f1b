// The exit wall, left of the door: the pictogram sign screwed to it and the colour panel beside the
// door's corner.
#pragma once

#include "karv/room/RoomFace.h"

namespace Paint {

class FaceWallExit : public Karv::RoomFace {
 public:
  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;
};

}  // namespace Paint
