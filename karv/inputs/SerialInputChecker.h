// A lock typed in attempts of exactly N presses (N = the key's length). Presses are counted; the N-th
// press of an attempt either matches or fails it. Each step is reported to the lock's display, which
// resets the checker after showing a failure. Every attempt starts behind a blank, so a match is only
// possible at the N-th press, with the window holding exactly that attempt's symbols.
#pragma once

#include "engine/core/Signal.h"
#include "karv/inputs/SequenceInputChecker.h"

namespace Karv {

class SerialInputChecker : public SequenceInputChecker {
 public:
  using SequenceInputChecker::Init;
  // The sequence initialisation; a press made while the condition is false is still recorded.
  // Check-on-change is off, as for every sequence (the parameter keeps one signature down the
  // hierarchy, so that a call with four arguments names one function).
  void Init(std::vector<int> key, const std::string& flagName, RoomModel& roomModel, Condition condition = nullptr,
            bool checkOnStateChanged = true) override;

  // Counts, records and checks a press.
  bool Input(int symbol) override;
  // Called after a matching press; nothing here.
  virtual void Unlocked() {}
  // Takes back the last press of the attempt; nothing when none was made.
  virtual void Undo();
  // Starts a new attempt.
  virtual void Reset();
  // A tap on the child plays `sound` (unless "") and undoes.
  void AddUndoButton(const std::string& targetName, float extent = 0, const std::string& sound = "Click");

  int InputCount() const { return inputCount; }

  // The attempt's N-th press did not match.
  Engine::Signal<> onFailed;
  // A press was counted (the new count, the symbol), before it is recorded.
  Engine::Signal<int, int> onInput;
  // An undo is about to take the count down (the count before it).
  Engine::Signal<int> onUndo;
  // The count went back to 0.
  Engine::Signal<> onReset;

 private:
  int inputCount = 0;
};

}  // namespace Karv
