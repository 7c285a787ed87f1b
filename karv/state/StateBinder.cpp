/*
 * Keeps the objects bound to one flag and evaluates them again on every addition. Both ways of
 * adding meet in the owning overload, which drops a null binding.
 */
#include "karv/state/StateBinder.h"

namespace Karv {

StateBinder::StateBinder(std::string binderName) : name(std::move(binderName)) {}

void StateBinder::AddTarget(Engine::SceneObject* target, FlagNodePtr flagNode, const RoomModel& roomModel) {
  AddTarget(std::make_unique<BindInfo>(target, std::move(flagNode)), roomModel);
}

void StateBinder::AddTarget(std::unique_ptr<BindInfo> target, const RoomModel& roomModel) {
  if (!target) return;
  targets.push_back(std::move(target));
  UpdateVisible(roomModel);
}

// Growth of the vector moves only the owning pointers, so the binding being evaluated stays put,
// and the size read at each step lets newcomers join this pass.
void StateBinder::UpdateVisible(const RoomModel& roomModel) {
  // By index: a custom binding may bind further objects while it is evaluated.
  for (std::size_t i = 0; i < targets.size(); ++i) targets[i]->UpdateVisible(roomModel);
}

std::string StateBinder::ToString() const {
  std::string text = "Binder " + name + "(targets: [";
  for (const auto& target : targets) text += target->ToString() + ", ";
  return text + "])";
}

}  // namespace Karv
