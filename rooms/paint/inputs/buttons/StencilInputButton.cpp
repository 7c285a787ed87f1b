/*
 * Keeps a key's pushed flag and its symbol's opacity in step by changing both in Show, which Push
 * and Reset call with their own pair of values.
 */
#include "rooms/paint/inputs/buttons/StencilInputButton.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace Paint {

void StencilInputButton::Init() {
  Engine::SceneObject* found = Object() ? Object()->Find(SYMBOL) : nullptr;
  symbol = found ? found->GetComponent<Engine::Image>() : nullptr;
  if (!symbol) Engine::Log::Error(std::string(SYMBOL) + " is not found.");
  Reset();
}

void StencilInputButton::Push() { Show(PUSHED_ALPHA, true); }

void StencilInputButton::Reset() { Show(1, false); }

void StencilInputButton::Show(float alpha, bool isPushed) {
  // The flag below is set even without a symbol, so the key still counts as pushed.
  if (symbol) symbol->SetColor({1, 1, 1, alpha});
  pushed = isPushed;
}

ENGINE_REGISTER_COMPONENT(StencilInputButton);

}  // namespace Paint
