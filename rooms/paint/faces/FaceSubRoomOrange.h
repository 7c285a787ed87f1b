// The orange sub-room behind the door at high temperature: the tablet pen on the floor, and a
// darkness overlay while the room light is off. Back leads to the door.
#pragma once

#include "karv/room/RoomFace.h"

namespace Paint {

class FaceSubRoomOrange : public Karv::RoomFace {
 public:
  static constexpr float TABLET_PEN_EXTENT = 30;

  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;
};

}  // namespace Paint
