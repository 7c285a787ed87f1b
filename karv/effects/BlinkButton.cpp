/*
 * Loops the alpha of a button down and up again. Start and Reset share Begin, which drops the
 * running loop and builds a new one on the CanvasGroup or, failing that, on the Image. With
 * neither component there is no blink.
 */
#include "karv/effects/BlinkButton.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace Karv {

void BlinkButton::DescribeFields(Engine::Fields& f) { f.Add("initial-alpha", initialAlpha); }

void BlinkButton::Start() { Begin(); }

void BlinkButton::Reset() { Begin(); }

void BlinkButton::Begin() {
  // Without this, two loops would drive the same alpha after a Reset.
  if (tween) tween->Kill();
  tween = nullptr;
  Engine::TweenPtr down, up;
  if (auto* group = GetComponent<Engine::CanvasGroup>()) {
    group->SetAlpha(initialAlpha);
    down = Engine::Tweens::Fade(group, LOW_ALPHA, HALF_SECONDS);
    up = Engine::Tweens::Fade(group, initialAlpha, HALF_SECONDS);
  } else if (auto* image = GetComponent<Engine::Image>()) {
    Engine::Color c = image->GetColor();
    c.a = initialAlpha;
    image->SetColor(c);
    down = Engine::Tweens::Fade(image, LOW_ALPHA, HALF_SECONDS);
    up = Engine::Tweens::Fade(image, initialAlpha, HALF_SECONDS);
  } else {
    return;
  }
  down->SetEase(Engine::Ease::InOutSine);
  up->SetEase(Engine::Ease::InOutSine);
  // One pass lasts 0.5 + 0.5 + 0.5 = 1.5 seconds. It ends at initialAlpha, where the next begins,
  // so the loop has no jump.
  tween = Engine::Tweens::Sequence()->Append(down)->Append(up)->AppendInterval(PAUSE_SECONDS);
  tween->SetLoops(-1)->SetTarget(this)->SetLink(Object());
}

ENGINE_REGISTER_COMPONENT(BlinkButton);

}  // namespace Karv
