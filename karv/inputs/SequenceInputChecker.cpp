/*
 * Uses the units as a sliding window over the presses. A tap on a button runs Input, which shifts
 * the window, writes the new symbol last and lets the base Check compare the row. The buttons are
 * also kept by symbol, so that TapsToEnter and RefusedCode can work from what the player can
 * really press.
 */
#include "karv/inputs/SequenceInputChecker.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/services/SoundManager.h"

namespace Karv {

void SequenceInputChecker::Init(std::vector<int> newKey, const std::string& newFlagName, RoomModel& model,
                                Condition newCondition, bool) {
  if (newKey.empty())
    Engine::Log::Error((Object() ? Object()->Path() : std::string("a sequence lock")) + " has an empty key.");
  // One press writes several units, so a check on each change would compare a half-shifted row.
  InputChecker::Init(std::move(newKey), newFlagName, model, std::move(newCondition), false);
  for (auto& unit : units) unit->SetValue(BLANK);
}

bool SequenceInputChecker::Input(int symbol) {
  if (isCheckBeforeInput && !ConditionHolds()) return false;
  if (units.empty()) return false;  // an empty key has no window to slide
  // Runs upwards so that each unit reads its right neighbour before that one is overwritten: 1 2 3
  // with a press of 4 becomes 2 3 4.
  for (std::size_t i = 0; i + 1 < units.size(); ++i) units[i]->SetValue(units[i + 1]->GetValue());
  units.back()->SetValue(symbol);
  if (!isCheckBeforeInput && !ConditionHolds()) return false;
  return Check();
}

void SequenceInputChecker::AddSoundedClick(const std::string& targetName, float extent, const std::string& sound,
                                           std::function<void()> action) {
  AddOnClick(
      targetName,
      [sound, action = std::move(action)] {
        if (!sound.empty()) SoundManager::Play(sound);
        action();
      },
      extent);
}

void SequenceInputChecker::AddButton(const std::string& targetName, int symbol, float extent,
                                     const std::string& sound) {
  AddSoundedClick(targetName, extent, sound, [this, symbol] { Input(symbol); });
  NameButton(symbol, FindObject(targetName));
}

void SequenceInputChecker::NameButton(int symbol, Engine::SceneObject* button) {
  if (button) symbolButtons.emplace(symbol, button);
}

std::vector<Engine::SceneObject*> SequenceInputChecker::TapsToEnter(const std::vector<int>& code) const {
  std::vector<Engine::SceneObject*> taps;
  // What the window holds now does not matter, since a code of the key's length pushes all of it
  // out.
  for (int symbol : code) {
    auto it = symbolButtons.find(symbol);
    if (it == symbolButtons.end()) return {};
    taps.push_back(it->second);
  }
  return taps;
}

std::vector<int> SequenceInputChecker::RefusedCode() const {
  std::vector<int> code = key;
  if (code.empty()) return code;
  for (const auto& [symbol, button] : symbolButtons)
    if (symbol != key.front()) {
      // One differing symbol is enough for a refusal: with key 1 2 and buttons 1 and 2, the code
      // is 2 2.
      code.front() = symbol;
      return code;
    }
  return {};
}

ENGINE_REGISTER_COMPONENT(SequenceInputChecker);

}  // namespace Karv
