// Base of the four scene controllers (title, loading, room, end): the single instance of the current
// scene, holding the canvas group of its child "Stage". Freezing the stage is how every animation that
// must not be interrupted keeps the player's taps out; each Freeze is paired with a Resume by the code
// that froze.
#pragma once

#include "karv/base/SingletonBehaviour.h"

namespace Engine {
class CanvasGroup;
}

namespace Karv {

class SceneController : public SingletonBehaviour<SceneController> {
 public:
  // The singleton check; finds the stage; makes sure every scene unload stops all running tweens.
  void Awake() override;

  // The current controller's stage stops (or again takes) every tap of the scene.
  static void Freeze();
  static void Resume();
  // True while the current stage is not interactable.
  static bool IsFreezing();

  // Refreshes the scene's fixed texts after a language switch; nothing in the base.
  virtual void UpdateLanguage() {}

  // The canvas group of the child "Stage" (nullptr, logged at Awake, when there is none).
  Engine::CanvasGroup* Stage() const;

 private:
  Engine::CanvasGroup* stage = nullptr;
  std::weak_ptr<void> stageToken;
};

}  // namespace Karv
