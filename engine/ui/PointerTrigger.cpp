/*
 * Passes presses and releases on to the listeners in the order they were added.
 */
#include "engine/ui/PointerTrigger.h"

#include "engine/core/ComponentRegistry.h"

namespace Engine {

void PointerTrigger::OnPointerDown(PointerEvent& event) {
  onDown.Invoke();
  // Loops over a copy, since a listener may add or remove listeners and so invalidate iterators
  // into `down`.
  auto current = down;
  for (auto& l : current) l(event);
}

void PointerTrigger::OnPointerUp(PointerEvent& event) {
  onUp.Invoke();
  auto current = up;
  for (auto& l : current) l(event);
}

void PointerTrigger::DescribeFields(Fields& f) { f.Add("on-down", onDown).Add("on-up", onUp); }

ENGINE_REGISTER_COMPONENT(PointerTrigger);

}  // namespace Engine
