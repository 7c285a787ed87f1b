// A slot of the tablet-pen lock: a short stroke drawn thin ("ThinLine") or thick ("ThickLine") in the
// colour of the tablet's line mode that its state names, the same lines the tablet draws.
#pragma once

#include <string>

#include "karv/inputs/StateInputButton.h"
#include "rooms/paint/content/Sounds.h"

namespace Engine {
class Image;
}

namespace Paint {

class TabletPenInputButton : public Karv::StateInputButton {
 public:
  static constexpr int STATE_COUNT = 6;
  static constexpr const char* THICK_LINE = "ThickLine";
  static constexpr const char* THIN_LINE = "ThinLine";

  using StateInputButton::Init;
  // The count handed in is ignored: there are six line modes.
  void Init(Karv::Observable<int>& stateObservable, int stateCount = 0,
            const std::string& clickSound = Sounds::Click) override;
  void OnStateChanged(int state) override;
  // Drawn again whenever the lock is shown, in case the tablet was not there yet when it was bound.
  void OnEnable() override;

  Engine::Image* thickLine = nullptr;
  Engine::Image* thinLine = nullptr;
};

}  // namespace Paint
