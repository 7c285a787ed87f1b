// The exit sign on the exit wall, seen close: a plate with the running figure cut out of it, held by
// four screws. With the screwdriver it comes off as the pictogram stencil; the screwdriver is used up
// once the desk's spray can is off too. Back leads to the exit wall.
#pragma once

#include "karv/room/RoomFace.h"

namespace Paint {

class FaceWallPictogram : public Karv::RoomFace {
 public:
  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;

 private:
  void OnSignClick();
  Karv::RoomModel* roomModel = nullptr;
};

}  // namespace Paint
