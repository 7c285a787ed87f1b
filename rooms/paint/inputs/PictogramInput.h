// The pictogram lock in the blue sub-room: four windows, each a triangle that turns a quarter per
// press. The exit-route chart on the room's wall gives the code: its four numbered signs point up,
// left, right and down. Checked on the enter button.
#pragma once

#include <vector>

#include "karv/inputs/InputViewContent.h"

namespace Paint {

class PictogramInput : public Karv::InputViewContent {
 public:
  static constexpr int BUTTON_COUNT = 4;
  // Up, left, right, down: a window in state s has turned s quarters anticlockwise from up.
  static inline const std::vector<int> KEY{0, 1, 3, 2};
  static constexpr const char* BUTTON_PREFIX = "Buttons/PictogramInputButton";

  using InputViewContent::Init;
  void Init(Karv::RoomModel& roomModel) override;
};

}  // namespace Paint
