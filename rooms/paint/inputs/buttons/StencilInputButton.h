// A key of the stencil lock: a dark tile with a white symbol ("Symbol"), which fades almost away once
// pressed, until the lock starts a new attempt.
#pragma once

#include "engine/core/Component.h"

namespace Engine {
class Image;
}

namespace Paint {

class StencilInputButton : public Engine::Component {
 public:
  static constexpr const char* SYMBOL = "Symbol";
  static constexpr float PUSHED_ALPHA = 0.1f;

  // Finds the symbol and shows it in full.
  void Init();
  void Push();
  void Reset();
  bool isPushed() const { return pushed; }

  Engine::Image* symbol = nullptr;

 private:
  void Show(float alpha, bool isPushed);
  bool pushed = false;
};

}  // namespace Paint
