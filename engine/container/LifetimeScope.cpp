#include "engine/container/LifetimeScope.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Engine {

namespace {
std::vector<LifetimeScope*> ScopesOf(Scene& scene) {
  std::vector<LifetimeScope*> scopes;
  for (const auto& root : scene.Roots())
    root->Visit([&scopes](SceneObject& o) {
      for (LifetimeScope* s : o.GetComponents<LifetimeScope>()) scopes.push_back(s);
    });
  return scopes;
}
}  // namespace

Container* LifetimeScope::SceneContainer() const {
  if (!owner || ownerToken.expired()) return nullptr;
  return owner->container.get();
}

Container* LifetimeScope::BuildScene(Scene& scene, Container* parent) {
  std::vector<LifetimeScope*> scopes = ScopesOf(scene);
  if (scopes.empty()) {
    Log::Warning("Scene " + scene.Name() + " has no LifetimeScope; nothing is injected");
    return nullptr;
  }
  if (Container* built = scopes.front()->SceneContainer()) return built;
  LifetimeScope* first = scopes.front();
  first->container = std::make_unique<Container>(parent);
  Container* container = first->container.get();
  for (LifetimeScope* s : scopes) {
    s->owner = first;
    s->ownerToken = first->Token();
  }
  for (LifetimeScope* s : scopes) s->Configure(*container);
  container->InjectScene(scene);
  return container;
}

void LifetimeScope::Start() {
  if (SceneContainer()) return;
  SceneObject* object = Object();
  Scene* scene = object ? object->GetScene() : nullptr;
  if (scene) BuildScene(*scene);
}

}  // namespace Engine
