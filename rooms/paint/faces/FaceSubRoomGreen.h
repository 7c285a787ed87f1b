// The green sub-room behind the green door: the crayon lock box on a pedestal, the screwdriver inside,
// and on the wall a framed drawing of the crayon box's end with each crayon's mark turned as the
// lock's code wants it. Back leads to the door.
#pragma once

#include "karv/room/RoomFace.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/faces/LockBox.h"

namespace Paint {

class FaceSubRoomGreen : public Karv::RoomFace {
 public:
  static constexpr float SCREWDRIVER_EXTENT = 50;

  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;

 private:
  LockBox crayonBox{*this, NMSubRoomGreen::crayonInputRect, NMSubRoomGreen::crayonInputOpened,
                    NMSubRoomGreen::crayonInputDisplay};
};

}  // namespace Paint
