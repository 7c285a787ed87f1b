// A gauge of the paint-tube lock: its bar ("Line/Bar") climbs the line in four steps, from the first
// mark at the foot (state 0) to the fourth at the top (state 3).
#pragma once

#include <string>

#include "karv/inputs/StateInputButton.h"
#include "rooms/paint/content/Sounds.h"

namespace Engine {
class RectTransform;
}

namespace Paint {

class PaintTubeInputButton : public Karv::StateInputButton {
 public:
  static constexpr int STATE_COUNT = 4;
  static constexpr float TOP = 145;
  static constexpr const char* BAR = "Line/Bar";

  using StateInputButton::Init;
  // The count handed in is ignored: a gauge always has four steps.
  void Init(Karv::Observable<int>& stateObservable, int stateCount = 0,
            const std::string& clickSound = Sounds::Click) override;
  void OnStateChanged(int state) override;

  Engine::RectTransform* bar = nullptr;
};

}  // namespace Paint
