// The red sub-room behind the red door: a lock box on a low table whose code is the three paint
// strips pinned to the wall; inside lies the colour sample. Back leads to the door.
#pragma once

#include "karv/room/RoomFace.h"

class FaceSubRoomRed : public Karv::RoomFace {
 public:
  static constexpr float COLOR_SAMPLE_EXTENT = 20;

  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;

  // The box's closed and open looks; opening plays "OpenBox".
  void CloseBox();
  void OpenBox();

 private:
  Karv::RoomModel* roomModel = nullptr;
};
