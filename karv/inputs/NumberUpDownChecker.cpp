/*
 * Binds each wheel child to the checker's unit of the same index and keeps its up button, from
 * which TapsToEnter builds the taps for a code. The base Init comes first, because KeyCount and
 * GetStateObservable read the key and units it sets.
 */
#include "karv/inputs/NumberUpDownChecker.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/inputs/StateInputButton.h"

namespace Karv {

void NumberUpDownChecker::Init(std::vector<int> newKey, int count, const std::string& newFlagName, RoomModel& model,
                               Condition newCondition) {
  InputChecker::Init(std::move(newKey), newFlagName, model, std::move(newCondition), true);
  stateCount = count;
  upButtons.assign(static_cast<std::size_t>(KeyCount()), nullptr);
  for (int i = 0; i < KeyCount(); ++i)
    if (auto* wheel = Find<NumberUpDownUnit>("Unit" + std::to_string(i))) {
      wheel->Init(*GetStateObservable(i), stateCount, "Click");
      upButtons[static_cast<std::size_t>(i)] = wheel->FindObject("NumberUpButton");
    }
}

std::vector<Engine::SceneObject*> NumberUpDownChecker::TapsToEnter(const std::vector<int>& code) const {
  if (code.size() != units.size()) return {};
  std::vector<Engine::SceneObject*> taps;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const int steps = StepsTo(units[i]->GetValue(), code[i], stateCount);
    // A missing button matters only when its wheel has to turn; with 0 steps the insert below adds
    // nothing, so no null reaches the list.
    if (steps < 0 || (steps > 0 && !upButtons[i])) return {};
    taps.insert(taps.end(), static_cast<std::size_t>(steps), upButtons[i]);
  }
  return taps;
}

std::vector<int> NumberUpDownChecker::RefusedCode() const { return KeyTurnedOn(stateCount); }

ENGINE_REGISTER_COMPONENT(NumberUpDownChecker);

}  // namespace Karv
