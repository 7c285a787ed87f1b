// The tablet-pen lock of the box shelf: four slots, one per lamp of the pen in lamp order, each a
// line that a tap steps through the tablet's six lines (thin and thick, in red, blue and yellow). It
// opens as soon as every slot shows the line the pen draws at that lamp, once the pen has been found.
#pragma once

#include "karv/inputs/InputViewContent.h"

namespace Paint {

class TabletPenInput : public Karv::InputViewContent {
 public:
  static constexpr int BUTTON_COUNT = 4;
  static constexpr const char* BUTTON_PREFIX = "Buttons/TabletPenInputButton";

  using InputViewContent::Init;
  void Init(Karv::RoomModel& roomModel) override;
};

}  // namespace Paint
