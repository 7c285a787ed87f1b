/*
 * Shows and hides an object through its canvas group and active flag, and scales it for a press.
 * Both fades first kill the tween on the group, so the newest call decides where the alpha ends;
 * without a group they skip the fade and still run the callback.
 */
#include "karv/effects/UIEffect.h"

#include "engine/core/Actions.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace Karv {

void UIEffect::Awake() {
  if (!Group()) Engine::Log::Warning(Object()->Path() + ": UIEffect needs a CanvasGroup on its object");
}

void UIEffect::Start() { CaptureScale(); }

// A pop before the first frame (a press in the frame the object appeared) still knows the real scale.
void UIEffect::CaptureScale() {
  // Only the first call may read the scale. If PopIn comes before Start, a second read would take
  // the popped 1.1 as the original, and the next pop would reach 1.21.
  if (scaleCaptured) return;
  scaleCaptured = true;
  originalScale = Rect().LocalScale();
}

Engine::CanvasGroup* UIEffect::Group() const { return GetComponent<Engine::CanvasGroup>(); }

void UIEffect::Show() {
  if (auto* g = Group()) g->SetAlpha(1);
  Object()->SetActive(true);
}

void UIEffect::Hide() {
  if (auto* g = Group()) g->SetAlpha(0);
  Object()->SetActive(false);
}

void UIEffect::FadeIn(std::function<void()> finish) {
  Object()->SetActive(true);
  Engine::CanvasGroup* g = Group();
  if (!g) {
    if (finish) finish();
    return;
  }
  Engine::TweenManager::Kill(g);
  g->SetBlocksRaycasts(true);
  Engine::Tweens::Fade(g, 1, FADE_SECONDS)->OnComplete([finish = std::move(finish)] {
    if (finish) finish();
  });
}

void UIEffect::FadeOut(std::function<void()> finish) {
  Engine::CanvasGroup* g = Group();
  if (!g) {
    Object()->SetActive(false);
    if (finish) finish();
    return;
  }
  Engine::TweenManager::Kill(g);
  g->SetBlocksRaycasts(false);
  Engine::Tweens::Fade(g, 0, FADE_SECONDS)->OnComplete([this, g, finish = std::move(finish)] {
    Object()->SetActive(false);
    // Restored here because Show sets only the alpha and the active flag, and would otherwise
    // bring back a group that lets input through.
    g->SetBlocksRaycasts(true);
    if (finish) finish();
  });
}

void UIEffect::PopIn() {
  CaptureScale();
  if (auto* b = GetComponent<Engine::Button>(); b && !b->IsInteractable()) return;
  Rect().SetLocalScale(originalScale * POP_SCALE);
}

// Has no interactable check, so a button disabled while held down still returns to its own scale.
void UIEffect::PopOut() {
  CaptureScale();
  Rect().SetLocalScale(originalScale);
}

ENGINE_REGISTER_COMPONENT(UIEffect);
// Scene files connect the pop to a button's press and release.
ENGINE_REGISTER_ACTION(UIEffect, PopIn);
ENGINE_REGISTER_ACTION(UIEffect, PopOut);

}  // namespace Karv
