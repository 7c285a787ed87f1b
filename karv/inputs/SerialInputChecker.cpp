/*
 * Adds a press count to the sliding window and signals each step to whoever displays the attempt.
 * Input counts and signals before the base records the symbol; Undo and Reset move count and
 * window together.
 */
#include "karv/inputs/SerialInputChecker.h"

#include "engine/core/ComponentRegistry.h"

namespace Karv {

void SerialInputChecker::Init(std::vector<int> newKey, const std::string& newFlagName, RoomModel& model,
                              Condition newCondition, bool) {
  SequenceInputChecker::Init(std::move(newKey), newFlagName, model, std::move(newCondition));
  isCheckBeforeInput = false;
  inputCount = 0;
}

bool SerialInputChecker::Input(int symbol) {
  ++inputCount;
  onInput.Emit(inputCount, symbol);
  if (SequenceInputChecker::Input(symbol)) {
    Unlocked();
    return true;
  }
  // Past N (nobody reset the checker) the attempt has already failed once: no second report.
  if (inputCount == KeyCount()) onFailed.Emit();
  return false;
}

void SerialInputChecker::Undo() {
  if (inputCount <= 0) return;
  onUndo.Emit(inputCount);
  --inputCount;
  // Runs downwards so that no value is overwritten before it is copied: blank 4 5 becomes blank
  // blank 4, and the next press slides that to blank 4 and the new symbol.
  for (std::size_t i = units.size(); i-- > 1;) units[i]->SetValue(units[i - 1]->GetValue());
}

void SerialInputChecker::Reset() {
  inputCount = 0;
  onReset.Emit();
  // The qualified call puts the blank in without counting it or emitting onInput.
  SequenceInputChecker::Input(BLANK);
}

void SerialInputChecker::AddUndoButton(const std::string& targetName, float extent, const std::string& sound) {
  AddSoundedClick(targetName, extent, sound, [this] { Undo(); });
}

ENGINE_REGISTER_COMPONENT(SerialInputChecker);

}  // namespace Karv
