// A unit that a pick view shows and hides: a face, a code-lock content, an item close-up. The pick
// view calls Init once, then OnShow, OnShow(previous) and OnClose as its observable changes, and asks
// IsHighFPS which frame rate the unit wants while it is shown.
#pragma once

#include <optional>
#include <string>

namespace Karv {

class RoomModel;

class IPickable {
 public:
  virtual ~IPickable() = default;
  virtual void Init(RoomModel& roomModel) = 0;
  virtual void OnShow() = 0;
  // `previous`: the name of the unit shown before, "" if none.
  virtual void OnShow(const std::string& previous) = 0;
  virtual void OnClose() = 0;
  // true: 60 frames per second while shown; false: 30; nothing: leave the rate as it is.
  virtual std::optional<bool> IsHighFPS() = 0;
};

}  // namespace Karv
