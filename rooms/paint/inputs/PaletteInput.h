// The palette lock of the wall shelf: a board shaped like the palette with its six wells where the
// palette has them; each well steps through six paints, each paint with a shape of its own. The
// washed palette shows in every well the paint that belongs there. Checked at every change, so the
// box opens as the last well is right, once the palette has been washed.
#pragma once

#include <vector>

#include "karv/inputs/InputViewContent.h"

namespace Paint {

class PaletteInput : public Karv::InputViewContent {
 public:
  static constexpr int BUTTON_COUNT = 6;
  static inline const std::vector<int> KEY{1, 3, 0, 4, 5, 4};
  static constexpr const char* BUTTON_PREFIX = "Grid/PaletteInputButton";

  using InputViewContent::Init;
  void Init(Karv::RoomModel& roomModel) override;
};

}  // namespace Paint
