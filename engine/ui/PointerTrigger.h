// Calls listeners when a press starts on its object and when that press is released (wherever); the
// scene file may name an action for each (on-down, on-up), called before the listeners.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

class PointerTrigger : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  void AddPointerDown(std::function<void(PointerEvent&)> listener) { down.push_back(std::move(listener)); }
  void AddPointerUp(std::function<void(PointerEvent&)> listener) { up.push_back(std::move(listener)); }
  void RemoveAllListeners() {
    down.clear();
    up.clear();
  }

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void DescribeFields(Fields& fields) override;

 private:
  ActionRef onDown, onUp;
  std::vector<std::function<void(PointerEvent&)>> down, up;
};

}  // namespace Engine
