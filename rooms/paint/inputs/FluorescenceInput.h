// The fluorescence lock of the white sub-room: four metal tiles on the front of its box, each
// stepping through the digits 0 to 4, with a row of four dots under each that names its place. The
// four marks that glow in the dark (two by the door, two in the white room) each show a digit over
// such a row. Checked on the enter button, and only once the light switch is fitted: without it the
// room cannot be darkened, so nobody could have seen the marks.
#pragma once

#include <vector>

#include "karv/inputs/InputViewContent.h"

namespace Paint {

class FluorescenceInput : public Karv::InputViewContent {
 public:
  static constexpr int BUTTON_COUNT = 4;
  static inline const std::vector<int> KEY{0, 4, 1, 3};
  static constexpr const char* BUTTON_PREFIX = "Buttons/FluorescenceInputButton";

  using InputViewContent::Init;
  void Init(Karv::RoomModel& roomModel) override;
};

}  // namespace Paint
