// A component of every scene: the back key, when no box is open, closes the topmost window of the
// scene that is open (IBackClosable), and with none open asks whether to quit the game.
#pragma once

#include "engine/core/Component.h"

namespace Karv {

class IBackClosable;

class EscapeButtonListener : public Engine::Component {
 public:
  void Update() override;

 private:
  // The open window drawn last in this scene, or nullptr.
  IBackClosable* TopmostOpenWindow() const;
};

}  // namespace Karv
