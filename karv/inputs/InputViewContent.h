// Base of every code-lock content shown in the input window: a lock animates while it is shown, so
// it asks for the high frame rate.
#pragma once

#include "karv/views/RoomClip.h"

namespace Karv {

class InputViewContent : public RoomClip {
 public:
  using RoomClip::Init;
  void Init(RoomModel& roomModel) override;
};

}  // namespace Karv
