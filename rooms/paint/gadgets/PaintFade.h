// A coat of paint spreading over a picture: the image's "paint-fade" material shows the share of the
// picture given by its fade position, 0 (nothing painted) to 1 (fully painted). The door's coats and
// the sprayed pictogram are such pictures.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Image;
}

namespace Paint {

class PaintFade : public Engine::Component {
 public:
  static constexpr const char* FADE_POSITION = "_FadePosition";

  // The position `from` at once, and a tween of it to `to` over `duration` seconds (an already dead
  // tween, logged, when the object has no image).
  Engine::TweenPtr PlayFade(float duration, float from, float to);
  // The position at once: how a face shows a coat that is already on.
  void SetFade(float value);

 private:
  // The image on this object, looked up on first use; every picture keeps its own position.
  Engine::Image* InitMaterial();
  Engine::Image* image = nullptr;
};

}  // namespace Paint
