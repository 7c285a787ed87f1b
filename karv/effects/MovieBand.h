// The dark band of a short cut-scene: it fades in, holds a moment, then hands over to what follows.
#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace Karv {

class MovieBand : public Engine::Component {
 public:
  static constexpr float FADE_SECONDS = 0.5f;
  static constexpr float HOLD_SECONDS = 0.5f;

  // Alpha 1 at once.
  void Show();
  // Alpha to 1 over 0.5 s, then 0.5 s more, then `action`.
  void FadeIn(std::function<void()> action);
};

}  // namespace Karv
