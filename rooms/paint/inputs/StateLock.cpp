#include "rooms/paint/inputs/StateLock.h"

#include "karv/inputs/InputViewContent.h"
#include "karv/inputs/StateInputChecker.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Sounds.h"

namespace Paint {

Karv::StateInputChecker* SetUpStateLock(Karv::InputViewContent& lock, Karv::RoomModel& roomModel, StateLock settings) {
  auto* checker = lock.Object() ? lock.Object()->GetComponent<Karv::StateInputChecker>() : nullptr;
  if (!checker) {
    Engine::Log::Error(std::string("StateInputChecker is not attached to any gameobjects"));
    return nullptr;
  }
  Karv::InputChecker::Condition condition;
  if (settings.condition) {
    // Asked at the moment of each check, so that taking the clue item later opens the lock.
    Karv::RoomModel* model = &roomModel;
    condition = [model, flag = *settings.condition] { return model->GetFlag(flag); };
  }
  checker->Init(std::move(settings.key), settings.unlockFlag, roomModel, std::move(condition),
                settings.checkOnStateChanged);
  // A count of 0: each button's own class decides how many states it has.
  for (const std::string& button : settings.buttons) checker->AddButton(button, 0, Sounds::Click);
  if (!settings.checkOnStateChanged) checker->AddEnterButton();
  return checker;
}

std::vector<std::string> IndexedPaths(const std::string& prefix, int count) {
  std::vector<std::string> paths;
  for (int i = 0; i < count; ++i) paths.push_back(prefix + std::to_string(i));
  return paths;
}

}  // namespace Paint
