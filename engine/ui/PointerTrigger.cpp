#include "engine/ui/PointerTrigger.h"

#include "engine/core/ComponentRegistry.h"

namespace Engine {

void PointerTrigger::OnPointerDown(PointerEvent& event) {
  auto current = down;
  for (auto& l : current) l(event);
}

void PointerTrigger::OnPointerUp(PointerEvent& event) {
  auto current = up;
  for (auto& l : current) l(event);
}

std::unique_ptr<Component> PointerTrigger::Clone() const { return std::make_unique<PointerTrigger>(); }

ENGINE_REGISTER_COMPONENT(PointerTrigger);

}  // namespace Engine
