// The brush lock of the wall shelf: four brushes side by side, told apart by tip and colour. Each
// press enters its brush; the lock opens as soon as the last four presses are the brushes of the
// card the air conditioner blew onto the desk, in the card's order. Presses count only once the card
// has been picked up.
#pragma once

#include <vector>

#include "karv/inputs/InputViewContent.h"

namespace Paint {

class BrushInput : public Karv::InputViewContent {
 public:
  static constexpr int BUTTON_COUNT = 4;
  // The fan, the pointed brush, the round one, the flat one.
  static inline const std::vector<int> KEY{3, 2, 0, 1};
  static constexpr const char* BUTTON_PREFIX = "Buttons/BrushInputButton";

  using InputViewContent::Init;
  void Init(Karv::RoomModel& roomModel) override;
};

}  // namespace Paint
