// The red sub-room behind the red door: a lock box on a low table whose code is the three paint
// strips pinned to the wall; inside lies the colour sample. Back leads to the door.
#pragma once

#include "karv/room/RoomFace.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/faces/LockBox.h"

namespace Paint {

class FaceSubRoomRed : public Karv::RoomFace {
 public:
  static constexpr float COLOR_SAMPLE_EXTENT = 20;

  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;

 private:
  LockBox gradationBox{*this, NMSubRoomRed::gradationInputRect, NMSubRoomRed::gradationInputOpened,
                       NMSubRoomRed::gradationInputDisplay};
};

}  // namespace Paint
