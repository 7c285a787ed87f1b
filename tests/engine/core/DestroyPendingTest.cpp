#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

// Removes itself as it wakes up when asked, as a duplicate manager does; notes what it is told after.
class Quitter : public Component {
 public:
  std::vector<std::string>* seen = nullptr;
  bool quit = false;
  void Awake() override {
    if (quit) Destroy();
  }
  void OnEnable() override { seen->push_back("OnEnable"); }
  void Start() override { seen->push_back("Start"); }
  void Update() override { seen->push_back("Update"); }
  void OnDisable() override { seen->push_back("OnDisable"); }
  void OnDestroy() override { seen->push_back("OnDestroy"); }
};

}  // namespace

TEST(DestroyPending, AComponentThatRemovesItselfInAwakeGetsOnlyItsOnDestroy) {
  std::vector<std::string> seen;
  Scene* scene = World::AddScene(std::make_unique<Scene>("Main"));
  SceneObject* holder = scene->CreateRoot("Holder");
  auto add = [&](bool quit) {
    auto quitter = std::make_unique<Quitter>();
    quitter->seen = &seen;
    quitter->quit = quit;
    return static_cast<Quitter*>(holder->AddComponent(std::move(quitter)));
  };
  add(true);
  // Re-enabling it on its way out does not bring it back either.
  holder->GetComponent<Quitter>()->SetEnabled(false);
  holder->GetComponent<Quitter>()->SetEnabled(true);
  World::UpdateComponents();
  World::FlushDestroyed();
  EXPECT_EQ(seen, (std::vector<std::string>{"OnDestroy"}));
  EXPECT_EQ(holder->GetComponent<Quitter>(), nullptr);

  // Queued during a frame, a component that already ran is not updated again before it goes.
  seen.clear();
  Quitter* stays = add(false);
  World::UpdateComponents();
  stays->Destroy();
  World::UpdateComponents();
  World::FlushDestroyed();
  World::Clear();
  EXPECT_EQ(seen, (std::vector<std::string>{"OnEnable", "Start", "Update", "OnDisable", "OnDestroy"}));
}
