// The yellow sub-room behind the yellow door: the empty crayon box on the floor. Back leads to the
// door.
#pragma once

#include "karv/room/RoomFace.h"

namespace Paint {

class FaceSubRoomYellow : public Karv::RoomFace {
 public:
  static constexpr float CRAYON_BOX_EXTENT = 50;

  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;
};

}  // namespace Paint
