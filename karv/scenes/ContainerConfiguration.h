// The framework's part of the room scene's container: the one room model of the scene, built on
// first use from the room's configuration, which the room's own scope registers beside it. Both
// scopes add to the scene's one container, so the model finds the configuration whatever their
// order in the scene.
#pragma once

#include "engine/container/LifetimeScope.h"

namespace Karv {

class ContainerConfiguration : public Engine::LifetimeScope {
 public:
  void Configure(Engine::Container& builder) override;
  // The room model, built on first use from the configuration; its escape leads to the end screen.
  // For scopes of their own (a test room's) that need the model as the room scene wires it.
  static void RegisterRoomModel(Engine::Container& builder);
};

}  // namespace Karv
