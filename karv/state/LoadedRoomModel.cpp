/*
 * Searches the scenes in order, and in each the lifetime scopes under its root objects, for the
 * first container that can supply a RoomModel; a scope without a container is skipped.
 */
#include "karv/state/LoadedRoomModel.h"

#include "engine/container/LifetimeScope.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "karv/state/RoomModel.h"

namespace Karv {

RoomModel* LoadedRoomModel() {
  for (const auto& scene : Engine::World::Scenes())
    for (const auto& root : scene->Roots())
      for (auto* scope : root->GetComponentsInChildren<Engine::LifetimeScope>(true))
        if (Engine::Container* container = scope->SceneContainer())
          if (auto* model = container->TryResolve<RoomModel>()) return model;
  return nullptr;
}

}  // namespace Karv
