// The fade every screen, dialog and curtain uses, on an object with a canvas group: 0.2 s fades that
// start from the current alpha, and the press "pop" of buttons (connected in scene files to the press
// and release of a trigger: on-down="UIEffect.PopIn", on-up="UIEffect.PopOut").
#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class CanvasGroup;
}

namespace Karv {

class UIEffect : public Engine::Component {
 public:
  static constexpr float FADE_SECONDS = 0.2f;
  static constexpr float POP_SCALE = 1.1f;

  void Awake() override;
  void Start() override;

  // Alpha 1 and active, at once.
  void Show();
  // Alpha 0 and inactive, at once.
  void Hide();
  // Activates the object, stops a running fade and fades to 1; blocks input at once. `finish` runs
  // when the fade ends.
  void FadeIn(std::function<void()> finish = nullptr);
  // Stops a running fade and fades to 0, letting input through at once; when it ends the object is
  // deactivated, blocks input again and `finish` runs.
  void FadeOut(std::function<void()> finish = nullptr);
  // 1.1 times the scale the object started with, unless it carries a button that is not interactable.
  void PopIn();
  void PopOut();

  Engine::CanvasGroup* Group() const;
  Engine::Vector3 OriginalScale() const { return originalScale; }

 private:
  void CaptureScale();
  Engine::Vector3 originalScale{1, 1, 1};
  bool scaleCaptured = false;
};

}  // namespace Karv
