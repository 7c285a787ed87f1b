#include "rooms/paint/gadgets/TemperaturePaint.h"

#include "engine/core/Actions.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

namespace Paint {

Engine::Image* TemperaturePaint::InitMaterial() {
  if (!image && Object()) {
    image = Object()->GetComponent<Engine::Image>();
    if (!image) Engine::Log::Error("Image is not attached to " + Object()->Name());
  }
  return image;
}

void TemperaturePaint::Start() {
  // Nothing shows until a finger warms it, and the first warming fades in from nothing.
  if (Engine::Image* target = InitMaterial()) target->SetMaterialFloat(FADE_ALPHA, 0);
}

void TemperaturePaint::FadeTo(float alpha, float seconds) {
  if (tween) tween->Kill();
  // From the alpha reached so far: a quick release fades back from part way.
  tween = Engine::Tweens::MaterialFloat(InitMaterial(), FADE_ALPHA, alpha, seconds);
  if (tween && Object()) tween->SetLink(Object());
}

void TemperaturePaint::OnPointerDown() {
  isPressed = true;
  Update();
  FadeTo(1, SHOW_SECONDS);
}

void TemperaturePaint::OnPointerUp() {
  isPressed = false;
  FadeTo(0, HIDE_SECONDS);
}

void TemperaturePaint::Update() {
  if (!isPressed || !InitMaterial()) return;
  const Engine::RectTransform& rect = Object()->Rect();
  const Engine::Vector2 local = rect.WorldToLocal(Engine::Input::PointerPosition());
  const Engine::Vector2 size = rect.Size();
  if (size.x <= 0 || size.y <= 0) return;
  // The finger in fractions of the picture, from its lower-left corner.
  image->SetMaterialFloat(FADE_POSITION_X, local.x / size.x + rect.Pivot().x);
  image->SetMaterialFloat(FADE_POSITION_Y, local.y / size.y + rect.Pivot().y);
}

void TemperaturePaint::OnDestroy() {
  if (tween) tween->Kill();
  tween.reset();
}

ENGINE_REGISTER_COMPONENT(TemperaturePaint);
ENGINE_REGISTER_ACTION(TemperaturePaint, OnPointerDown);
ENGINE_REGISTER_ACTION(TemperaturePaint, OnPointerUp);

}  // namespace Paint
