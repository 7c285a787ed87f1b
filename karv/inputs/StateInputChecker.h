// A position-wise lock operated by state buttons: the k-th button bound drives unit k, so buttons
// are bound in the key's order. Initialised with check-on-change the lock opens the moment the last
// control reaches its state; without it an enter button checks the row.
#pragma once

#include "karv/inputs/InputChecker.h"
#include "karv/inputs/StateInputButton.h"

namespace Karv {

class StateInputChecker : public InputChecker {
 public:
  // Binds the child's state button to the next unit; nullptr (logged) when the child or its button is
  // missing, or when every unit already has its button.
  StateInputButton* AddButton(const std::string& target, int stateCount = 0, const std::string& sound = "Click");
  // Binds the button to the next unit: a tap on it (its area `extent` larger) steps it and then plays
  // `sound`.
  StateInputButton* AddButton(StateInputButton* stateInputButton, int stateCount = 0,
                              const std::string& sound = "Click");
  StateInputButton* AddButton(StateInputButton* stateInputButton, const std::string& sound) {
    return AddButton(stateInputButton, 0, sound);
  }
  // A tap on the child checks the row and, when it does not match, shakes the child's enter button.
  void AddEnterButton(const std::string& target = "InputEnterButton");

  int AddButtonCount() const { return addButtonCount; }

  // Each bound button tapped as often as its unit needs to reach the code's state, then the enter
  // button (when there is one).
  std::vector<Engine::SceneObject*> TapsToEnter(const std::vector<int>& code) const override;
  std::vector<int> RefusedCode() const override;

 private:
  int addButtonCount = 0;
  std::vector<StateInputButton*> buttons;  // by unit
  Engine::SceneObject* enterButton = nullptr;
};

}  // namespace Karv
