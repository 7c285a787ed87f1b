// The stencil lock of the wall shelf: fifteen dark keys in three rows of five, each with a white
// symbol. A press fades the key's symbol and counts once per attempt; the four symbols the stencil
// sprays, in the order of their dots, open it; any other four shake the keys and bring the symbols
// back. Accepted only once the stencil has been sprayed after it was found.
#pragma once

#include <array>
#include <vector>

#include "karv/inputs/InputViewContent.h"

namespace Karv {
class SerialInputChecker;
}

namespace Paint {

class StencilInputButton;

class StencilInput : public Karv::InputViewContent {
 public:
  static constexpr int STENSIL_INPUT_BUTTON_COUNT = 15;
  static constexpr const char* BUTTONS = "Buttons";
  static constexpr const char* BUTTON_PREFIX = "Buttons/StencilInputButton";
  static inline const std::vector<int> KEY{3, 7, 13, 14};

  using InputViewContent::Init;
  void Init(Karv::RoomModel& roomModel) override;

  std::array<StencilInputButton*, STENSIL_INPUT_BUTTON_COUNT> stencilInputButtons{};

 private:
  void ResetButtons();
  Karv::SerialInputChecker* checker = nullptr;
};

}  // namespace Paint
