// Base of every component of the room scene that takes part in the game. The scene's container
// injects it: Init receives the one room model of the scene and the room's configuration. The base
// does nothing with them; each kind of view overrides Init.
#pragma once

#include "engine/container/Container.h"
#include "engine/core/Component.h"

namespace Karv {

class RoomModel;
class RoomConfiguration;

class View : public Engine::Component, public Engine::IInjectable {
 public:
  virtual void Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration);
  // Writes the view's fixed texts again after a language switch; nothing in the base.
  virtual void UpdateLanguage() {}

  // Resolves the model and the configuration from the scene's container and calls Init; a container
  // that lacks either is logged and Init is not called.
  void Inject(Engine::Container& container) override;
};

}  // namespace Karv
