// A position-wise lock of number wheels: children "Unit0", "Unit1", … (one per key digit), each a
// NumberUpDownUnit; the row is compared on every turn.
#pragma once

#include "karv/inputs/InputChecker.h"

namespace Karv {

class NumberUpDownChecker : public InputChecker {
 public:
  using InputChecker::Init;
  void Init(std::vector<int> key, int stateCount, const std::string& flagName, RoomModel& roomModel,
            Condition condition = nullptr);
  template <NamedEnum F>
  void Init(std::vector<int> key, int stateCount, F flag, RoomModel& roomModel, Condition condition = nullptr) {
    Init(std::move(key), stateCount, std::string(NameOf(flag)), roomModel, std::move(condition));
  }

  // Each wheel's up button, as often as its digit needs.
  std::vector<Engine::SceneObject*> TapsToEnter(const std::vector<int>& code) const override;
  std::vector<int> RefusedCode() const override;

 private:
  int stateCount = 0;
  std::vector<Engine::SceneObject*> upButtons;  // by unit; nullptr where a wheel is missing
};

}  // namespace Karv
