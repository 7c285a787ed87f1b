// The checker behind a code lock. What the player has entered is a row of integer units, one per
// position of the lock's solution (`key`); when the row equals the key and the lock's precondition
// holds, the lock's flag is set in the room model. Nothing else happens on success: whoever follows
// the flag plays the unlocking.
//
// InputChecker compares position by position: the lock's own controls change the units in any order
// and the row is compared on every change (checkOnStateChanged) or when Check() is called.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "karv/base/KarvName.h"
#include "karv/base/Observable.h"
#include "karv/views/RoomClip.h"

namespace Karv {

class InputChecker : public RoomClip {
 public:
  using Condition = std::function<bool()>;
  // The value of a unit at which nothing has been entered (sequence and serial styles).
  static constexpr int BLANK = -1;

  using RoomClip::Init;
  // Builds one unit per key element, each 0. A condition that is absent always holds.
  virtual void Init(std::vector<int> key, const std::string& flagName, RoomModel& roomModel,
                    Condition condition = nullptr, bool checkOnStateChanged = false);
  template <NamedEnum F>
  void Init(std::vector<int> key, F flag, RoomModel& roomModel, Condition condition = nullptr,
            bool checkOnStateChanged = false) {
    Init(std::move(key), std::string(NameOf(flag)), roomModel, std::move(condition), checkOnStateChanged);
  }

  // True when the condition holds and every unit equals its key element; the flag is then set. A
  // solved lock answers true again on every check (setting a set flag changes nothing).
  virtual bool Check();

  // The unit at `index` (the lock's controls bind to it); nullptr (logged) outside the row.
  Observable<int>* GetStateObservable(int index);
  int KeyCount() const { return static_cast<int>(key.size()); }
  const std::vector<int>& Key() const { return key; }
  // The values of the units, in order.
  std::vector<int> Values() const;

  // For tools that play every lock (the explorer): the objects to tap, in order, to enter `code`
  // from what the lock holds now, the enter button last when the lock has one; empty when this lock
  // cannot say (its controls are its own) or cannot show the code.
  virtual std::vector<Engine::SceneObject*> TapsToEnter(const std::vector<int>& code) const;
  // A code of the key's length that the lock refuses, or empty when every code it can be given opens
  // it. The base turns the first position on by one.
  virtual std::vector<int> RefusedCode() const;

 protected:
  // Units live behind pointers: an observable can neither move nor be copied.
  std::vector<std::unique_ptr<Observable<int>>> units;
  std::vector<int> key;
  Condition condition;
  std::string flagName;
  RoomModel* roomModel = nullptr;
  bool checkOnStateChanged = false;

  bool ConditionHolds() const { return !condition || condition(); }
  // How many single steps forward take a unit of `stateCount` states (0: no wrapping) from `from` to
  // `to`; -1 when none do.
  static int StepsTo(int from, int to, int stateCount);
  // The key with its first position one state on (wrapping at `stateCount` when it is above 0).
  std::vector<int> KeyTurnedOn(int stateCount) const;
};

}  // namespace Karv
