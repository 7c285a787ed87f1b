// The gradation lock of the red sub-room: three paint strips of two chips each; every chip steps
// through six shades of red, from the palest to the darkest, and the strips are read against the
// three strips painted on the sub-room's wall. Checked on the enter button; no precondition.
#pragma once

#include <string>
#include <vector>

#include "karv/inputs/InputViewContent.h"

namespace Paint {

class GradationInput : public Karv::InputViewContent {
 public:
  static inline const std::vector<int> KEY{5, 4, 2, 1, 5, 2};
  // Three bars of two chips, in unit order.
  static inline const std::vector<std::string> BUTTONS{
      "GradationBars/GradationBar0/GradationInputButton0", "GradationBars/GradationBar0/GradationInputButton1",
      "GradationBars/GradationBar1/GradationInputButton2", "GradationBars/GradationBar1/GradationInputButton3",
      "GradationBars/GradationBar2/GradationInputButton4", "GradationBars/GradationBar2/GradationInputButton5"};

  using InputViewContent::Init;
  void Init(Karv::RoomModel& roomModel) override;
};

}  // namespace Paint
