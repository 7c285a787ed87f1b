// The window of the room's code locks: its units are the code-lock contents, one child per input view
// of the room, named after it; it shows the one named by the model's `inputViewed`.
#pragma once

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "karv/views/PickWindowView.h"

namespace Karv {

class InputView : public PickWindowView {
 public:
  void Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) override;

  // The checker of class T at `path` below the input view; nullptr (logged) when either is missing.
  template <class T>
  T* GetInputChecker(const std::string& path) const {
    Engine::SceneObject* at = Object() ? Object()->Find(path) : nullptr;
    T* checker = at ? at->GetComponent<T>() : nullptr;
    if (!checker) Engine::Log::Error(path + " is not found.");
    return checker;
  }
  // The first code-lock content of class T, or nullptr.
  template <class T>
  T* GetInputViewContent() const {
    return FindUnitComponent<T>();
  }
};

}  // namespace Karv
