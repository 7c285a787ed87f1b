// What every position-wise lock of the room does at start-up: the state checker on the lock's own
// object learns its solution, its unlock flag and its condition, and binds its buttons in unit order,
// each clicking "Click"; a lock that is not checked at every change gets its "InputEnterButton" last.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rooms/paint/content/Enums.h"

namespace Karv {
class InputViewContent;
class RoomModel;
class StateInputChecker;
}  // namespace Karv

namespace Paint {

struct StateLock {
  std::vector<int> key;
  Flags unlockFlag;
  // The flag that must be set for the solution to open the lock; none: always.
  std::optional<Flags> condition;
  // The buttons' paths below the lock, in unit order.
  std::vector<std::string> buttons;
  bool checkOnStateChanged = false;
};

// The configured checker; nullptr (logged) when the lock's object has none.
Karv::StateInputChecker* SetUpStateLock(Karv::InputViewContent& lock, Karv::RoomModel& roomModel, StateLock settings);

// "prefix0", "prefix1", ... up to count - 1: the room's way of naming repeated objects.
std::vector<std::string> IndexedPaths(const std::string& prefix, int count);

}  // namespace Paint
