// Explains, before the operating system asks, why the game asks for permission to track: an arrow
// nudges toward "Next", which hands over to the system's own request. The back key cannot dismiss it:
// the system's question must follow. Offered for platforms that ask; no part of this room opens it.
#pragma once

#include <functional>

#include "engine/tween/Tween.h"
#include "karv/dialogs/AlertBox.h"

namespace Karv {

class AttRequestMessageBox : public AlertBox {
 public:
  // Where the arrow's horizontal position goes, again and again, and how long each pass takes.
  static constexpr float ARROW_X = 165;
  static constexpr float ARROW_SECONDS = 0.75f;

  // Keeps `showRequest` for Next; the picture of the current language shows; the texts are set.
  void Show(std::function<void()> showRequest);
  // Calls the kept request, closes the box and stops the arrow.
  void NextClick();

  void Start() override;
  void OnDestroy() override;
  void DescribeFields(Engine::Fields& fields) override;

 private:
  void StopArrow();
  Engine::ObjectRef arrow{"Window/Arrow"};
  Engine::ObjectRef imageJa{"Window/ImageJa"};
  Engine::ObjectRef imageEn{"Window/ImageEn"};
  std::function<void()> showRequest;
  Engine::TweenPtr arrowTween;
};

}  // namespace Karv
