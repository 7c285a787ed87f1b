// The button that opens the settings box.
#pragma once

#include "engine/core/Component.h"

namespace Karv {

class SettingsButton : public Engine::Component {
 public:
  void Click();
};

}  // namespace Karv
