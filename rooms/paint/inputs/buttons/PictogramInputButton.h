// A window of the pictogram lock: its triangle ("Triangle") turns a quarter anticlockwise per press,
// pointing up (state 0), left, down and right.
#pragma once

#include <string>

#include "karv/inputs/StateInputButton.h"
#include "rooms/paint/content/Sounds.h"

namespace Engine {
class RectTransform;
}

namespace Paint {

class PictogramInputButton : public Karv::StateInputButton {
 public:
  static constexpr int STATE_COUNT = 4;
  static constexpr float QUARTER_TURN = 90;
  static constexpr const char* TRIANGLE = "Triangle";

  using StateInputButton::Init;
  // The count handed in is ignored: a triangle has four ways to point.
  void Init(Karv::Observable<int>& stateObservable, int stateCount = 0,
            const std::string& clickSound = Sounds::Click) override;
  void OnStateChanged(int state) override;

  Engine::RectTransform* triangle = nullptr;
};

}  // namespace Paint
