/*
 * Sets or animates one material value on the image beside it. Both public methods reach the image
 * through InitMaterial, which keeps only a successful lookup: a missing image is searched for, and
 * logged, again at each call.
 */
#include "rooms/paint/gadgets/PaintFade.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace Paint {

Engine::Image* PaintFade::InitMaterial() {
  if (!image && Object()) {
    image = Object()->GetComponent<Engine::Image>();
    if (!image) Engine::Log::Error("Image is not attached to " + Object()->Name());
  }
  return image;
}

Engine::TweenPtr PaintFade::PlayFade(float duration, float from, float to) {
  // The tween is given only an end value, so the start has to be written first.
  SetFade(from);
  return Engine::Tweens::MaterialFloat(InitMaterial(), FADE_POSITION, to, duration);
}

void PaintFade::SetFade(float value) {
  if (Engine::Image* target = InitMaterial()) target->SetMaterialFloat(FADE_POSITION, value);
}

ENGINE_REGISTER_COMPONENT(PaintFade);

}  // namespace Paint
