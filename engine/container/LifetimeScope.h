// A component that adds registrations to its scene's container. A scene has one container, built
// by LifetimeScope::BuildScene when the scene has been loaded: every LifetimeScope of the scene, in
// tree order (inactive ones too), configures it, then every IInjectable component of the scene is
// injected. The container belongs to the first LifetimeScope of the scene and goes with the scene,
// and with it every instance that it built.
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

  // The scene's container once built, or nullptr.
  Container* SceneContainer() const;

  // A scene nobody built by the time it starts is built then, so that a scene file alone is enough.
  void Start() override;

 private:
  std::unique_ptr<Container> container;  // on the scene's first scope only
  LifetimeScope* owner = nullptr;        // the scope that holds the scene's container
  std::weak_ptr<void> ownerToken;
};

}  // namespace Engine
