// A slow, endless blink that draws the eye to a button (the hint button while a new hint waits):
// alpha to 0.3 and back, then a pause. It pauses while the object is inactive.
#pragma once

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Karv {

class BlinkButton : public Engine::Component {
 public:
  static constexpr float LOW_ALPHA = 0.3f;
  static constexpr float HALF_SECONDS = 0.5f;
  static constexpr float PAUSE_SECONDS = 0.5f;

  void DescribeFields(Engine::Fields& fields) override;
  void Start() override;
  // Starts the blink again from its beginning.
  void Reset();

 private:
  void Begin();
  Engine::TweenPtr tween;
  float initialAlpha = 1;
};

}  // namespace Karv
