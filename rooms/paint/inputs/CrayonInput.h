// The crayon lock in the green sub-room: a keypad of ten letters with an undo key, and a row of six
// places showing the letters typed so far. Six presses make an attempt; a wrong one shakes the row
// and clears it. Accepted only once the crayons are in their box, whose turned crayons read the code.
#pragma once

#include <string>
#include <vector>

#include "karv/inputs/InputViewContent.h"

namespace Paint {

class CrayonInput : public Karv::InputViewContent {
 public:
  static constexpr int BUTTON_COUNT = 10;
  // E, D, E, E, U, E in the keypad's letters.
  static inline const std::vector<int> KEY{4, 3, 4, 4, 8, 4};
  // The letter each key enters, by key.
  static inline const std::vector<std::string> SYMBOLS{"A", "B", "C", "D", "E", "R", "S", "T", "U", "V"};
  static constexpr const char* BUTTON_PREFIX = "Buttons/CrayonInputButton";
  static constexpr const char* UNDO_BUTTON = "UndoButton";
  static constexpr const char* CODE_FIELD = "CodeField";
  static constexpr const char* CODE_TEXT_PREFIX = "CrayonInputCodeText";

  using InputViewContent::Init;
  void Init(Karv::RoomModel& roomModel) override;
};

}  // namespace Paint
