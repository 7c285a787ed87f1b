// A component of every scene: the back key, when no box is open, asks whether to quit the game.
#pragma once

#include "engine/core/Component.h"

namespace Karv {

class EscapeButtonListener : public Engine::Component {
 public:
  void Update() override;
};

}  // namespace Karv
