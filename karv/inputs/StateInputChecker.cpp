/*
 * Ties tappable state buttons to the positions of a code lock. Buttons take units in the order
 * they are added; a tap steps the button's unit, and an optional enter button runs the check. The
 * same list, indexed by unit, later gives the taps that would enter a code.
 */
#include "karv/inputs/StateInputChecker.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/inputs/InputEnterButton.h"
#include "karv/services/SoundManager.h"

namespace Karv {

StateInputButton* StateInputChecker::AddButton(const std::string& target, int stateCount, const std::string& sound) {
  return AddButton(Find<StateInputButton>(target), stateCount, sound);
}

StateInputButton* StateInputChecker::AddButton(StateInputButton* button, int stateCount, const std::string& sound) {
  if (!button) return nullptr;
  // The number of buttons bound so far is the index of the unit to take. It goes up only once a
  // unit was found, so a failed call uses up no position.
  Observable<int>* unit = GetStateObservable(addButtonCount);
  if (!unit) return nullptr;  // more buttons than the key has positions: logged, left unbound
  ++addButtonCount;
  buttons.push_back(button);
  // The button is always given "Click"; the tap below plays `sound` itself.
  button->Init(*unit, stateCount, "Click");
  AddOnClick(
      button->Object(),
      [button, sound] {
        button->Next();
        SoundManager::Play(sound);
      },
      static_cast<float>(button->extent));
  return button;
}

void StateInputChecker::AddEnterButton(const std::string& target) {
  Engine::SceneObject* at = FindObject(target);
  if (!at) return;
  enterButton = at;
  auto* enter = at->GetComponent<InputEnterButton>();
  AddOnClick(at, [this, enter] {
    if (!Check() && enter) enter->PlayFailed();
  });
}

std::vector<Engine::SceneObject*> StateInputChecker::TapsToEnter(const std::vector<int>& code) const {
  if (code.size() != units.size() || buttons.size() != units.size()) return {};
  std::vector<Engine::SceneObject*> taps;
  for (std::size_t i = 0; i < units.size(); ++i) {
    // One negative step count drops the whole answer, so a caller gets no half-entered code.
    const int steps = StepsTo(units[i]->GetValue(), code[i], buttons[i]->StateCount());
    if (steps < 0) return {};
    taps.insert(taps.end(), static_cast<std::size_t>(steps), buttons[i]->Object());
  }
  if (enterButton) taps.push_back(enterButton);
  return taps;
}

std::vector<int> StateInputChecker::RefusedCode() const {
  return KeyTurnedOn(buttons.empty() ? 0 : buttons.front()->StateCount());
}

ENGINE_REGISTER_COMPONENT(StateInputChecker);

}  // namespace Karv
