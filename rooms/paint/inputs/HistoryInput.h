// The history lock of the box shelf: six round buttons in two rows of three, laid out like the
// circles on the tablet's screen. Each press draws a circle on its button, once per attempt; the
// order the tablet's circles were drawn in opens it, any other order of all six shakes the panel and
// wipes the circles. Accepted only once the door has its temperature coat.
#pragma once

#include <array>

#include "karv/inputs/InputViewContent.h"

namespace Karv {
class SerialInputChecker;
}

namespace Paint {

class HistoryInputButton;

class HistoryInput : public Karv::InputViewContent {
 public:
  static constexpr int BUTTON_COUNT = 6;
  static constexpr const char* BUTTONS = "Buttons";
  static constexpr const char* BUTTON_PREFIX = "Buttons/HistoryInputButton";
  static constexpr const char* RESET_BUTTON = "ResetButton";
  static constexpr float BUTTON_EXTENT = 5;

  using InputViewContent::Init;
  void Init(Karv::RoomModel& roomModel) override;

  std::array<HistoryInputButton*, BUTTON_COUNT> buttons{};

 private:
  void ClearButtons();
  Karv::SerialInputChecker* checker = nullptr;
};

}  // namespace Paint
