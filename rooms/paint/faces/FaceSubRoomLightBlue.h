// The light-blue sub-room behind the door at middle temperature: the tablet on its stand, whose lit
// screen leads to the tablet's close-up until its last lock is open, and a darkness overlay while
// the room light is off. Back leads to the door.
#pragma once

#include "karv/room/RoomFace.h"

namespace Paint {

class FaceSubRoomLightBlue : public Karv::RoomFace {
 public:
  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;
};

}  // namespace Paint
