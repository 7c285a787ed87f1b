// The place beside the door where the light switch belongs: an empty recess until the switch is
// fitted, then the switch itself, which turns the room light off and on and leads back to the door.
#pragma once

#include "karv/room/RoomFace.h"

namespace Paint {

class FaceLightSwitch : public Karv::RoomFace {
 public:
  using Karv::RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;

 private:
  void OnSwitchClick();

  Karv::RoomModel* roomModel = nullptr;
};

}  // namespace Paint
