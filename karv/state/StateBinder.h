// The scene objects whose visibility depends on one flag. The room model keeps one per flag and
// re-evaluates its targets whenever the flag is set with visibility update.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "karv/state/BindInfo.h"

namespace Karv {

class StateBinder {
 public:
  explicit StateBinder(std::string name = "");

  // Appends the object with its whole expression, then re-evaluates every target of this binder so
  // that the new object takes its visibility at once.
  void AddTarget(Engine::SceneObject* target, FlagNodePtr flagNode, const RoomModel& roomModel);
  // The same for a custom binding (a subclass of BindInfo).
  void AddTarget(std::unique_ptr<BindInfo> target, const RoomModel& roomModel);
  // Re-evaluates every target in order of binding.
  void UpdateVisible(const RoomModel& roomModel);
  // "Binder " + name + "(targets: [" + each target + ", " + "])"
  std::string ToString() const;

  const std::string& Name() const { return name; }
  const std::vector<std::unique_ptr<BindInfo>>& Targets() const { return targets; }

 private:
  std::vector<std::unique_ptr<BindInfo>> targets;
  std::string name;
};

}  // namespace Karv
