// A lock that reads the last N symbols pressed (N = the key's length), newest last, and compares them
// after every press. No counting and no failure: a wrong press simply slides out of the window.
#pragma once

#include <map>

#include "karv/inputs/InputChecker.h"

namespace Karv {

class SequenceInputChecker : public InputChecker {
 public:
  using InputChecker::Init;
  // Check-on-change is always off here, whatever is passed; every unit starts blank (notified, so
  // that displays show blanks). The key needs at least one element.
  void Init(std::vector<int> key, const std::string& flagName, RoomModel& roomModel, Condition condition = nullptr,
            bool checkOnStateChanged = true) override;

  // Records a press and checks the window; answers as Check().
  virtual bool Input(int symbol);

  // A tap on the child `targetName` (its area `extent` larger on every side) plays `sound` (unless
  // "") and presses `symbol`.
  void AddButton(const std::string& targetName, int symbol, float extent = 0, const std::string& sound = "Click");

  // True: a press while the condition is false is ignored entirely; false: it is recorded and only
  // the check is skipped.
  bool isCheckBeforeInput = true;

  // Names the button of `symbol` for TapsToEnter when the lock's content wires its buttons itself (its
  // tap calls Input(symbol)); AddButton names its own. The first button named for a symbol counts.
  void NameButton(int symbol, Engine::SceneObject* button);

  // The button of each symbol of the code, in order.
  std::vector<Engine::SceneObject*> TapsToEnter(const std::vector<int>& code) const override;
  // The key with its first symbol replaced by another symbol that has a button.
  std::vector<int> RefusedCode() const override;

 protected:
  // Taps that play `sound` (unless "") before running `action`.
  void AddSoundedClick(const std::string& targetName, float extent, const std::string& sound,
                       std::function<void()> action);

 private:
  std::map<int, Engine::SceneObject*> symbolButtons;  // the first button of each symbol
};

}  // namespace Karv
