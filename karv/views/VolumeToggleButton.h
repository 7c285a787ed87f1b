// A button that switches sound on or off and shows which with its picture. It reads the switch when it
// starts and when tapped, so a change made elsewhere shows at its next tap.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Engine {
class Image;
}

namespace Karv {

class VolumeToggleButton : public Engine::Component {
 public:
  void Start() override;
  void Toggle();

  void DescribeFields(Engine::Fields& fields) override;

 private:
  void ShowState();

  std::string onSprite;
  std::string offSprite;
  Engine::Image* image = nullptr;
};

}  // namespace Karv
