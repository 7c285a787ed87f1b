// The enter button of a lock: its tap plays its sound (the template wires the button to Click), and
// a wrong row shakes it. The shake is made once and replayed, and taps during a shake do not stack.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Karv {

class InputEnterButton : public Engine::Component {
 public:
  static constexpr float SHAKE_DISTANCE = 20;
  static constexpr float SHAKE_SECONDS = 0.5f;
  static constexpr int SHAKE_VIBRATO = 10;

  void Click();
  void PlayFailed();
  // `click-sound`.
  void DescribeFields(Engine::Fields& fields) override;
  void OnDestroy() override;

  std::string clickSound = "Click";

 private:
  Engine::TweenPtr tweener;
};

}  // namespace Karv
