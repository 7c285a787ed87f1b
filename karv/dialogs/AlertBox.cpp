/*
 * Runs a modal box's fades and keeps AlertBoxManager's focus stack and fade list in step with
 * them. Show enters the box in both; CloseWithFade leaves the stack at once, but the fade list
 * only when the fade-out ends.
 */
#include "karv/dialogs/AlertBox.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Actions.h"
#include "karv/effects/UIEffect.h"
#include "karv/dialogs/AlertBoxManager.h"

namespace Karv {

UIEffect* AlertBox::Effect() const {
  auto* effect = GetComponent<UIEffect>();
  if (!effect) Engine::Log::Error(Object()->Path() + ": " + ClassName() + " needs a UIEffect on its object");
  return effect;
}

void AlertBox::Show() {
  AlertBoxManager::SetFocusBox(Object());
  UIEffect* effect = Effect();
  if (!effect) return;
  effect->Hide();
  AlertBoxManager::BeginFade(Object());
  const Engine::SceneObject* self = Object();
  effect->FadeIn([self] { AlertBoxManager::EndFade(self); });
}

void AlertBox::Close() { CloseWithFade(Effect()); }

void AlertBox::CloseWithFade(UIEffect* effect, std::function<void()> after) {
  if (closing) return;
  closing = true;
  AlertBoxManager::RemoveFocusBox(Object());
  Engine::SceneObject* self = Object();
  // `after` runs before Destroy is called, so it can still use the box's object.
  auto finish = [self, after = std::move(after)] {
    AlertBoxManager::EndFade(self);
    if (after) after();
    self->Destroy();
  };
  // Without an effect there is no fade to wait for, so the box ends at once.
  if (!effect) {
    finish();
    return;
  }
  AlertBoxManager::BeginFade(self);
  effect->FadeOut(std::move(finish));
}

void AlertBox::CheckBackKey() {
  if (!escapeable || closing) return;
  if (AlertBoxManager::TakeBackKey(Object())) Close();
}

// Both calls change nothing for a box already taken off the lists, so a normal close may come
// first.
void AlertBox::OnDestroy() {
  AlertBoxManager::RemoveFocusBox(Object());
  AlertBoxManager::EndFade(Object());
}

void AlertBox::DescribeFields(Engine::Fields& f) { f.Add("escapeable", escapeable); }

ENGINE_REGISTER_COMPONENT(AlertBox);
ENGINE_REGISTER_ACTION(AlertBox, Close);

}  // namespace Karv
