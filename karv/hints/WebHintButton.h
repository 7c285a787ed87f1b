// The web layout's hint button: during the cool-down after a hint it is dimmed and its timer graph
// fills towards the moment the next hint may be had. The graph shows only once the player has tried
// to get a hint during the cool-down.
#pragma once

#include "engine/core/Component.h"

namespace Engine {
class Image;
}

namespace Karv {

class WebHintButton : public Engine::Component {
 public:
  static constexpr const char* TIMER_GRAPH = "TimerGraph";
  static constexpr float COOL_TIME_ALPHA = 0.5f;

  // Finds the timer graph (the child "TimerGraph") and the button's own image.
  void Start() override;

  void SetInCoolTime();
  void SetTimerGraphRatio(float t);
  void UnsetInCoolTime();
  bool IsCoolTime() const { return isCoolTime; }

 private:
  void FindParts();
  Engine::Image* timerGraph = nullptr;
  Engine::Image* image = nullptr;
  bool isCoolTime = false;
  bool found = false;
};

}  // namespace Karv
