// A button of the history lock: a round key that shows a drawn circle ("Circle") once pressed, until
// the lock starts a new attempt.
#pragma once

#include "engine/core/Component.h"

namespace Engine {
class SceneObject;
}

namespace Paint {

class HistoryInputButton : public Engine::Component {
 public:
  static constexpr const char* CIRCLE = "Circle";

  // Finds the circle and wipes it.
  void Init();
  bool IsPushed() const;
  void Pushed();

  Engine::SceneObject* circle = nullptr;
};

}  // namespace Paint
