// The loading screen between the title and the room: dots that count up under "Now Loading" while
// the room scene loads in the background; the platform switches to it when it is ready.
#pragma once

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Timers.h"
#include "karv/services/SceneController.h"

namespace Karv {

class LoadingController : public SceneController {
 public:
  static constexpr const char* BASE_TEXT = "Now Loading\n";
  static constexpr const char* NEXT_SCENE = "Main";
  static constexpr double DOT_SECONDS = 0.25;

  void DescribeFields(Engine::Fields& fields) override;
  // The dots start, then the room scene's asynchronous load.
  void Start() override;

  // 0.25 s (real time) from now: a dot more, or back to the base text after three; then again.
  void Wait(int count);

 private:
  void Step(int count);
  Engine::ObjectRef waitText;
  // The pending dot step; it ends with this controller, so the dots stop with the loading scene.
  Engine::TimerHandle tween;
};

}  // namespace Karv
