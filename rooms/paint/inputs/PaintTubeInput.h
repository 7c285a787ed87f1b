// The paint-tube lock in the opened closet: four gauges, one per tube and in the tubes' order and
// colours, each a bar that climbs four marks (1 to 4). The lengths of paint squeezed out of the
// tubes are the code. Checked on the enter button, once a tube has been squeezed.
#pragma once

#include <vector>

#include "karv/inputs/InputViewContent.h"

namespace Paint {

class PaintTubeInput : public Karv::InputViewContent {
 public:
  static constexpr int BUTTON_COUNT = 4;
  // A gauge in state s reads s + 1 marks of paint.
  static inline const std::vector<int> KEY{2, 0, 1, 3};
  static constexpr const char* BUTTON_PREFIX = "PaintTubeInputButton";

  using InputViewContent::Init;
  void Init(Karv::RoomModel& roomModel) override;
};

}  // namespace Paint
