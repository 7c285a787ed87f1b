// The unit switcher's order of hooks, on a pick view built in code with recording units.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/testing/Headless.h"
#include "karv/views/RoomClip.h"
#include "karv/state/RoomModel.h"
#include "karv/views/PickView.h"
#include "tests/karv/testroom/TestRoom.h"

using namespace Karv;

namespace {

// One list for the units and the view together, so that the order of calls between different
// objects can be compared. It outlives each test and is cleared in SetUp.
std::vector<std::string> calls;

struct Unit : RoomClip {
  using RoomClip::Init;
  // Overriding one Init would hide the base class's other overloads by name; the using line above
  // keeps them visible.
  void Init(RoomModel&) override { calls.push_back(Object()->Name() + ".Init"); }
  void OnShow() override { calls.push_back(Object()->Name() + ".OnShow"); }
  void OnShow(const std::string& previous) override { calls.push_back(Object()->Name() + ".OnShow(" + previous + ")"); }
  void OnClose() override { calls.push_back(Object()->Name() + ".OnClose"); }
};

struct Recording : PickView {
  void OnShow(const std::string& name) override { calls.push_back("view.OnShow(" + name + ")"); }
  void OnClose(const std::string& name) override { calls.push_back("view.OnClose(" + name + ")"); }
};

// Members are destroyed in reverse order, so the model goes before the stage declared above it.
// The view belongs to the scene and is only pointed to.
struct Switcher : ::testing::Test {
  Engine::Headless stage;
  std::unique_ptr<RoomModel> model = TestRoom::NewModel();
  Recording* view = nullptr;

  void SetUp() override {
    calls.clear();
    Engine::Scene* scene = Engine::World::AddScene(std::make_unique<Engine::Scene>("Main"));
    Engine::SceneObject* root = scene->CreateRoot("View");
    view = root->AddComponent<Recording>();
    root->AddChild("Front")->AddComponent<Unit>();
    // The one unit that asks for the high rate: showing it gives 60 frames per second, showing
    // Front gives 30.
    root->AddChild("Back")->AddComponent<Unit>()->highFPS = true;
    root->AddChild("Label");  // no unit: ignored
    RoomConfiguration configuration = TestRoom::Configuration();
    view->Init(*model, configuration);
  }
};

TEST_F(Switcher, UnitsAreInitialisedHiddenAndEveryChangeRunsTheHooksInOrder) {
  // Units are initialised in child order, and none is shown until a name observable is attached.
  EXPECT_EQ(calls, (std::vector<std::string>{"Front.Init", "Back.Init"}));
  EXPECT_EQ(view->Units().size(), 2u);
  EXPECT_FALSE(view->GetUnit("Front")->ActiveSelf());
  calls.clear();

  // 45 is neither of the two rates the view sets, so the 30 expected below must come from showing
  // Front.
  Engine::Time::SetTargetFrameRate(45);
  view->SetUnitNameObservable(model->currentFace);  // shows "Front" at once, as from and to
  EXPECT_EQ(calls, (std::vector<std::string>{"Front.OnClose", "view.OnClose(Front)", "view.OnShow(Front)",
                                             "Front.OnShow", "Front.OnShow(Front)"}));
  EXPECT_TRUE(view->GetUnit("Front")->ActiveSelf());
  EXPECT_EQ(Engine::Time::TargetFrameRate(), 30);
  calls.clear();

  model->currentFace.SetValue("Back");
  EXPECT_EQ(calls, (std::vector<std::string>{"Front.OnClose", "view.OnClose(Front)", "view.OnShow(Back)", "Back.OnShow",
                                             "Back.OnShow(Front)"}));
  EXPECT_FALSE(view->GetUnit("Front")->ActiveSelf());
  EXPECT_EQ(Engine::Time::TargetFrameRate(), 60);
  calls.clear();

  // An empty name closes the current unit and opens nothing, so no OnShow follows.
  model->currentFace.SetValue("");
  EXPECT_EQ(calls, (std::vector<std::string>{"Back.OnClose", "view.OnClose(Back)"}));
  EXPECT_FALSE(view->GetUnit("Back")->ActiveSelf());
}

// The rate remembered is the one in force when the view went from nothing to a unit.
TEST_F(Switcher, TheRateBeforeTheFirstUnitIsKept) {
  // Starts empty, so that attaching it shows no unit and the rate can still be changed before the
  // first one opens.
  Observable<std::string> shown{""};
  view->SetUnitNameObservable(shown);
  Engine::Time::SetTargetFrameRate(45);
  shown.SetValue("Back");
  shown.SetValue("Front");
  // Back raised the rate to 60 before Front came, yet 45 stays remembered, since going from unit
  // to unit does not store it again. Only after the view has been empty does the next unit store a
  // new value, 50.
  EXPECT_EQ(view->PreviousFrameRate(), 45);
  shown.SetValue("");
  Engine::Time::SetTargetFrameRate(50);
  shown.SetValue("Front");
  EXPECT_EQ(view->PreviousFrameRate(), 50);
}

}  // namespace
