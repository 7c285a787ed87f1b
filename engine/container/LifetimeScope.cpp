/*
 * Gives each scene with scopes one container and injects its components, through the World hooks
 * or, without them, from a scope's Start. Both routes reach BuildScene, which keeps the container
 * on the first scope in tree order and points the others at it. The parent is fixed when the
 * container is built, so an application scope set later does not reach scenes already built.
 */
#include "engine/container/LifetimeScope.h"
#include "engine/core/Reset.h"

#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
Container*& ApplicationScope() {
  static Container* application = nullptr;
  return application;
}

std::vector<LifetimeScope*> ScopesOf(Scene& scene) {
  std::vector<LifetimeScope*> scopes;
  for (const auto& root : scene.Roots())
    root->Visit([&scopes](SceneObject& o) {
      for (LifetimeScope* s : o.GetComponents<LifetimeScope>()) scopes.push_back(s);
    });
  return scopes;
}

// The scene's container, built if the scene has scopes and none is built yet; nullptr otherwise.
Container* ContainerOf(Scene& scene) {
  std::vector<LifetimeScope*> scopes = ScopesOf(scene);
  if (scopes.empty()) return nullptr;
  if (Container* built = scopes.front()->SceneContainer()) return built;
  return LifetimeScope::BuildScene(scene, ApplicationScope());
}

void InjectStarting(const std::vector<Component*>& starting) {
  std::unordered_map<Scene*, Container*> containers;  // looked up once per scene and frame
  for (Component* c : starting) {
    if (!dynamic_cast<IInjectable*>(c) || !c->Object()) continue;
    Scene* scene = c->Object()->GetScene();
    if (!scene) continue;
    // A nullptr answer is kept too, so a scene without scopes is walked once even if 50 of its
    // components start together.
    auto [it, added] = containers.try_emplace(scene, nullptr);
    if (added) it->second = ContainerOf(*scene);
    Container* container = it->second ? it->second : ApplicationScope();
    if (container) {
      // ContainerOf may just have built the container and injected this component; InjectComponent
      // then passes over it.
      container->InjectComponent(*c);
    } else {
      Log::Warning(c->Object()->Path() + ": " + (c->ClassName().empty() ? "a component" : c->ClassName()) +
                   " starts without injection: scene " + scene->Name() + " has no LifetimeScope");
    }
  }
}
}  // namespace

Container* LifetimeScope::SceneContainer() const {
  // The owner may be destroyed before this scope, so its token is checked before the pointer is
  // followed.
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
  // Set before any Configure runs, so an override can already reach the container through
  // SceneContainer.
  for (LifetimeScope* s : scopes) {
    s->owner = first;
    s->ownerToken = first->Token();
  }
  // Every scope registers before anything is injected: a component under the first scope may need
  // a type that the last one adds.
  for (LifetimeScope* s : scopes) s->Configure(*container);
  container->InjectScene(scene);
  return container;
}

void LifetimeScope::InstallSceneHooks() {
  World::SetLifecycleHooks({[](Scene& scene) { ContainerOf(scene); }, InjectStarting});
}

void LifetimeScope::SetApplicationScope(Container* application) { ApplicationScope() = application; }
void LifetimeScope::Reset() { ApplicationScope() = nullptr; }

void LifetimeScope::Start() {
  if (SceneContainer()) return;
  SceneObject* object = Object();
  Scene* scene = object ? object->GetScene() : nullptr;
  if (scene) BuildScene(*scene, ApplicationScope());
}

}  // namespace Engine

namespace {
// Whatever links this module is reset with it (Engine::ResetAll).
const Engine::ResetRegistration resetApplicationScope(Engine::ResetStage::Leftovers, "application scope",
                                                      [] { Engine::LifetimeScope::Reset(); });
}  // namespace
