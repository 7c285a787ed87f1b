/*
 * Drives the alpha of the canvas group on the band's own object, either at once or through a tween
 * sequence that ends in a callback. The group is looked up on each call.
 */
#include "karv/effects/MovieBand.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

namespace Karv {

namespace {
Engine::CanvasGroup* GroupOf(const Engine::Component& band) {
  auto* group = band.GetComponent<Engine::CanvasGroup>();
  if (!group) Engine::Log::Error(band.Object()->Path() + ": CanvasGroup is not attached to the movie band");
  return group;
}
}  // namespace

void MovieBand::Show() {
  if (auto* group = GroupOf(*this)) group->SetAlpha(1);
}

void MovieBand::FadeIn(std::function<void()> action) {
  Engine::CanvasGroup* group = GroupOf(*this);
  // With no group there is nothing to fade, so the action runs at once and what waits on it still
  // goes ahead.
  if (!group) {
    if (action) action();
    return;
  }
  Engine::Tweens::Sequence()
      ->Append(Engine::Tweens::Fade(group, 1, FADE_SECONDS))
      ->AppendInterval(HOLD_SECONDS)
      ->AppendCallback([action = std::move(action)] {
        if (action) action();
      })
      ->SetTarget(this);
}

ENGINE_REGISTER_COMPONENT(MovieBand);

}  // namespace Karv
