// A component that adds registrations to its scene's container. A scene has one container; it
// belongs to the first LifetimeScope of the scene (tree order) and goes with the scene, and with it
// every instance that it built.
//
// The order of set-up, for every scene however it is loaded (SceneManager's single, asynchronous
// and additive loads, or World::AddScene directly), once InstallSceneHooks has run (the frame
// loop's services do it):
//   1. the scene is built from its file (objects, components, editor values: Component::Configure);
//   2. the scene is added: Awake, then OnEnable, on every active object;
//   3. the container is configured: every LifetimeScope of the scene, inactive ones too, in tree
//      order, adds its registrations (LifetimeScope::Configure);
//   4. Inject on every IInjectable component of the scene, inactive ones too, in tree order (this is
//      where a view's Init takes what it needs);
//   5. Start, at the next frame, of every active component;
//   6. Update, each frame from then on.
// Steps 3 and 4 happen inside World::AddScene, so a scene's container exists as soon as the load
// returns. Components that appear later in a scene that has a container (objects instantiated from
// templates, components added at run time) are injected at the frame of their Start, before any
// component of that frame starts. A scene without a LifetimeScope has no container: its injectable
// components take from the application scope when one is set, and are reported otherwise.
//
//   class RoomScope : public Engine::LifetimeScope {
//     void Configure(Engine::Container& builder) override { builder.Register<Model, Settings>(); }
//   };
#pragma once

#include <memory>

#include "engine/container/Container.h"
#include "engine/core/Component.h"

namespace Engine {

class LifetimeScope : public Component {
 public:
  // Adds this scope's registrations; called once, before any component is injected.
  virtual void Configure(Container& builder) { (void)builder; }

  // Builds and injects the container of `scene` (once; later calls answer the same container).
  // `parent` is the scope it resolves from after its own registrations (application-wide
  // services), or nullptr. Answers nullptr, with a warning, for a scene without a LifetimeScope.
  static Container* BuildScene(Scene& scene, Container* parent = nullptr);

  // Makes World build every added scene's container and inject later components before their Start
  // (the order above). Calling it again is harmless.
  static void InstallSceneHooks();
  // The parent of every scene container built by the hooks (application-wide services), or nullptr.
  // It must outlive the scenes built under it.
  static void SetApplicationScope(Container* application);
  // Forgets the application scope (tests).
  static void Reset();

  // The scene's container once built, or nullptr.
  Container* SceneContainer() const;

  // Without the hooks, a scene nobody built by the time its first scope starts is built then.
  void Start() override;

 private:
  std::unique_ptr<Container> container;  // on the scene's first scope only
  LifetimeScope* owner = nullptr;        // the scope that holds the scene's container
  std::weak_ptr<void> ownerToken;
};

}  // namespace Engine
