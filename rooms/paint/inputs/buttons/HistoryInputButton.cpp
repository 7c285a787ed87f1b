/*
 * Keeps the pressed state in the circle object itself: active means pressed. The lock calls Init
 * again at each clearing, so Init both looks the circle up and hides it.
 */
#include "rooms/paint/inputs/buttons/HistoryInputButton.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Paint {

void HistoryInputButton::Init() {
  circle = Object() ? Object()->Find(CIRCLE) : nullptr;
  if (!circle) {
    Engine::Log::Error(std::string(CIRCLE) + " is not found.");
    return;
  }
  circle->SetActive(false);
}

bool HistoryInputButton::IsPushed() const { return circle && circle->ActiveSelf(); }

void HistoryInputButton::Pushed() {
  if (circle) circle->SetActive(true);
}

ENGINE_REGISTER_COMPONENT(HistoryInputButton);

}  // namespace Paint
