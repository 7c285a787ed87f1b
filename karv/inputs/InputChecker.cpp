/*
 * Keeps the entered row as observable units beside a key of the same length. Controls write to the
 * units they get from GetStateObservable, and with check-on-change on, the subscription made in
 * Init runs Check after a change. Check asks the condition first, compares the units in order, and
 * sets the flag in the model on a full match. The code helpers only read the key and leave the
 * units alone.
 */
#include "karv/inputs/InputChecker.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "karv/state/RoomModel.h"

namespace Karv {

void InputChecker::Init(std::vector<int> newKey, const std::string& newFlagName, RoomModel& model,
                        Condition newCondition, bool checkOnChange) {
  // A second Init destroys the old units, so pointers handed out earlier by GetStateObservable
  // must be fetched again.
  units.clear();
  checkOnStateChanged = checkOnChange;
  for (std::size_t i = 0; i < newKey.size(); ++i) {
    units.push_back(std::make_unique<Observable<int>>(0));
    units.back()->Subscribe(
        this,
        [this](const int&) {
          if (checkOnStateChanged) Check();
        },
        false);
  }
  key = std::move(newKey);
  flagName = newFlagName;
  condition = std::move(newCondition);
  roomModel = &model;
}

bool InputChecker::Check() {
  if (!ConditionHolds()) return false;
  for (std::size_t i = 0; i < key.size(); ++i)
    if (units[i]->GetValue() != key[i]) return false;
  if (roomModel) roomModel->SetFlag(flagName);
  return true;
}

Observable<int>* InputChecker::GetStateObservable(int index) {
  if (index < 0 || index >= static_cast<int>(units.size())) {
    Engine::Log::Error((Object() ? Object()->Path() : std::string("a checker")) + " has no unit " +
                       std::to_string(index) + ".");
    return nullptr;
  }
  return units[static_cast<std::size_t>(index)].get();
}

std::vector<int> InputChecker::Values() const {
  std::vector<int> values;
  for (const auto& unit : units) values.push_back(unit->GetValue());
  return values;
}

ENGINE_REGISTER_COMPONENT(InputChecker);

std::vector<Engine::SceneObject*> InputChecker::TapsToEnter(const std::vector<int>&) const { return {}; }

std::vector<int> InputChecker::RefusedCode() const { return KeyTurnedOn(0); }

int InputChecker::StepsTo(int from, int to, int stateCount) {
  if (stateCount <= 0) return to >= from ? to - from : -1;
  if (to < 0 || to >= stateCount) return -1;
  // The remainder can be negative, hence the added stateCount: from 8 to 1 with 10 states, -7 + 10
  // gives 3 steps.
  return ((to - from) % stateCount + stateCount) % stateCount;
}

std::vector<int> InputChecker::KeyTurnedOn(int stateCount) const {
  std::vector<int> code = key;
  if (code.empty()) return code;
  code[0] = stateCount > 0 ? (code[0] + 1) % stateCount : code[0] + 1;
  if (code == key) return {};  // a wheel of one state
  return code;
}

}  // namespace Karv
