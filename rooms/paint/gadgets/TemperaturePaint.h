// Heat-sensitive paint under a finger: while the picture is pressed, its "paint-fade" material shows
// the picture only in a patch around the finger, fading in over 0.2 s and, released, out over 0.5 s
// from wherever the fade had got to.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Image;
}

namespace Paint {

class TemperaturePaint : public Engine::Component {
 public:
  static constexpr const char* FADE_POSITION_X = "_FadePositionX";
  static constexpr const char* FADE_POSITION_Y = "_FadePositionY";
  static constexpr const char* FADE_ALPHA = "_FadeAlpha";
  static constexpr float SHOW_SECONDS = 0.2f;
  static constexpr float HIDE_SECONDS = 0.5f;

  // Bound in the scene to the press and the release of the picture.
  void OnPointerDown();
  void OnPointerUp();

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  bool isPressed = false;

 private:
  Engine::Image* InitMaterial();
  void FadeTo(float alpha, float seconds);
  Engine::Image* image = nullptr;
  Engine::TweenPtr tween;
};

}  // namespace Paint
