// The road from the loading screen into the room: the dots, the asynchronous switch, the manager set
// made once per run, the curtain, the room scene's container, and what a scene change cuts short.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "karv/scenes/ManagerMasterCreator.h"
#include "karv/scenes/LoadingController.h"
#include "karv/scenes/MainController.h"
#include "karv/effects/Flipbook.h"
#include "karv/effects/MovieBand.h"
#include "karv/effects/UIEffect.h"
#include "karv/views/View.h"
#include "karv/services/SoundManager.h"
#include "tests/karv/flow/FlowFixture.h"
#include "tests/karv/testroom/TestRoom.h"

using namespace Karv;

namespace {

using SceneFlow = Flow::FlowTest;

// Reads the live label, so it holds only while a scene with this path is loaded; the object and
// its text component are dereferenced directly.
std::string WaitText() {
  return Engine::Headless::Find("Canvas/Stage/WaitText")->GetComponent<Engine::Text>()->GetText();
}

// Counts by root name in the persistent scene, each match adding one, so a second set left beside
// the first shows up as 2.
int ManagerSets() {
  int count = 0;
  for (const auto& root : Engine::World::PersistentScene()->Roots()) count += root->Name() == "ManagerMaster";
  return count;
}

// Looks the curtain up on each call, so after a scene change it gives the new scene's one. It also
// has to be found while inactive, since the tests read ActiveSelf as false through it.
Engine::CanvasGroup* Curtain() { return Engine::Headless::Find("Canvas/Curtain")->GetComponent<Engine::CanvasGroup>(); }

TEST_F(SceneFlow, TheLoadingDotsCountUpEveryQuarterSecondAndStartOver) {
  auto& stage = Stage(false);  // no room scene to switch to: the loading screen stays
  // Capturing starts before the load, so that errors raised while the scene is read are among the
  // lines checked below.
  Engine::LogCapture log;
  ASSERT_TRUE(stage.LoadScene("Loading"));
  stage.RunFrames(1);
  const double start = Engine::Time::RealTime();
  EXPECT_EQ(WaitText(), "Now Loading\n");
  // The dots are the whole quarter seconds passed, modulo four: 0.75 s gives three, 1.0 s gives
  // four and so none again, 1.25 s gives one.
  const std::vector<std::pair<double, std::string>> steps = {
      {0.2, "Now Loading\n"},     {0.25, "Now Loading\n."}, {0.5, "Now Loading\n.."},
      {0.75, "Now Loading\n..."}, {1.0, "Now Loading\n"},   {1.25, "Now Loading\n."},
  };
  for (const auto& [seconds, text] : steps) {
    // Each moment is measured from the same start, so the fraction of a frame by which one wait
    // overshoots does not add up over the steps.
    RunUntil(start, seconds);
    EXPECT_EQ(WaitText(), text) << "at " << seconds << " s";
  }
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "scene Main cannot be loaded"));
  // The loading scene itself, its art and the manager set are read without a mistake.
  for (const Engine::LogLine& line : log.Lines())
    if (line.level == Engine::LogLevel::Error) {
      EXPECT_NE(line.text.find("Main"), std::string::npos) << line.text;
    }
}

TEST_F(SceneFlow, LoadingSwitchesToTheRoomBehindTheCurtainWithTheManagersMadeOnce) {
  auto& stage = Stage();
  ASSERT_TRUE(stage.LoadScene("Loading"));
  stage.RunFrames(1);
  ASSERT_TRUE(ManagerMasterCreator::Created());
  // Kept to compare after the switch: the count alone could not tell a surviving set from one
  // destroyed and made again.
  SoundManager* sounds = SoundManager::Instance();
  ASSERT_NE(sounds, nullptr);
  EXPECT_EQ(ManagerSets(), 1);

  stage.RunFrames(3);  // built in the background, then switched between frames
  ASSERT_EQ(Engine::SceneManager::ActiveSceneName(), "Main");
  EXPECT_EQ(Engine::World::FindScene("Loading"), nullptr);
  // The room scene's own creator made nothing: the same managers serve it.
  EXPECT_EQ(ManagerSets(), 1);
  EXPECT_EQ(SoundManager::Instance(), sounds);

  // The curtain started opaque and is fading.
  EXPECT_TRUE(Curtain()->Object()->ActiveSelf());
  EXPECT_GT(Curtain()->Alpha(), 0);
  stage.RunFor(0.25);
  EXPECT_FALSE(Curtain()->Object()->ActiveSelf());
  EXPECT_EQ(Curtain()->Alpha(), 0);
}

TEST_F(SceneFlow, TheCurtainClosesBeforeItsFinishRunsAndBlocksTheRoom) {
  auto& stage = Stage();
  ASSERT_TRUE(stage.LoadScene("Main"));
  stage.RunFor(0.3);
  ASSERT_FALSE(Curtain()->Object()->ActiveSelf());
  int finished = 0;
  MainController::FadeOut([&] { ++finished; });
  // No frame has run since the call: the curtain is active and blocks input at once, while still
  // fully transparent.
  EXPECT_TRUE(Curtain()->Object()->ActiveSelf());
  EXPECT_EQ(Curtain()->Alpha(), 0);
  EXPECT_TRUE(Curtain()->BlocksRaycasts());
  stage.RunFor(0.1);
  EXPECT_EQ(finished, 0);
  // The room under the closing curtain hears no tap.
  EXPECT_FALSE(stage.Tap("Canvas/Stage/Tutorial/Close"));
  EXPECT_NE(stage.Error().find("Canvas/Curtain is on top"), std::string::npos) << stage.Error();
  // The refused tap must also have had no effect; the close button would have set this to false.
  EXPECT_TRUE(Model()->tutorialVisible.GetValue());
  // Together with the 0.1 s above this makes 0.25 s, by which the fade is complete and the
  // callback has run once.
  stage.RunFor(0.15);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Curtain()->Alpha(), 1);
}

TEST_F(SceneFlow, ASceneLeftWhileAFadeOrADelayedCallIsPendingNeverRunsItsCompletion) {
  auto& stage = Stage();
  ASSERT_TRUE(stage.LoadScene("Main"));
  stage.RunFor(0.3);
  std::vector<std::string> ran;
  MainController::FadeOut([&] { ran.push_back("curtain"); });
  Engine::Headless::Find("Canvas/Stage/Band")->GetComponent<MovieBand>()->FadeIn([&] { ran.push_back("band"); });
  Engine::Headless::Find("Canvas/Stage/Book")->GetComponent<Flipbook>()->Play(0.1f, [&] { ran.push_back("flipbook"); });
  // Two frames are too few to finish the three effects, so their callbacks are still pending when
  // the scene goes.
  stage.RunFrames(2);
  ASSERT_TRUE(stage.LoadXml(R"(<scene><object name="End"/></scene>)", "End"));
  stage.RunFor(2);
  EXPECT_TRUE(ran.empty()) << ran.front();
}

// A view that records what its container gave it.
struct Probe : View {
  // Static because the loader creates the views and the test does not hold them; it outlives a
  // stage, so the test clears it before loading.
  static inline std::vector<RoomModel*> models;
  // Stores the address, not the state, so that the test can tell one shared model from two equal
  // ones.
  void Init(RoomModel& roomModel, RoomConfiguration& configuration) override {
    models.push_back(&roomModel);
    EXPECT_EQ(configuration.initialFace, "Front");
  }
};

TEST_F(SceneFlow, TheRoomScopesBuildOneModelForEveryViewAndTheControllerFindsTheViews) {
  // Has to precede LoadXml, which meets the name as the Probe tag.
  Engine::ComponentRegistry::Register<Probe>("Probe");
  // Either scope may come first in the scene: both add to its one container.
  for (const char* scopes :
       {"<ContainerConfiguration/><TestRoomConfiguration/>", "<TestRoomConfiguration/><ContainerConfiguration/>"}) {
    SCOPED_TRACE(scopes);
    auto& stage = Stage();
    Probe::models.clear();
    ASSERT_TRUE(stage.LoadXml(std::string(R"(<scene><object name="Canvas"><MainController/>)") + scopes +
                                  R"(<object name="Stage"><CanvasGroup/>
          <object name="RoomView"><Probe/></object><object name="ItemView" active="false"><Probe/></object>
        </object><object name="Curtain"><CanvasGroup/><UIEffect/></object></object></scene>)",
                              "Main"));
    // Two entries for two views: the inactive ItemView is initialised as well as the active one.
    ASSERT_EQ(Probe::models.size(), 2u);
    EXPECT_NE(Probe::models[0], nullptr);
    EXPECT_EQ(Probe::models[0], Probe::models[1]);
    EXPECT_EQ(Probe::models[0], Model());
    EXPECT_EQ(MainController::roomView<Probe>(),
              Engine::Headless::Find("Canvas/Stage/RoomView")->GetComponent<Probe>());
    EXPECT_EQ(MainController::itemView<Probe>(),
              Engine::Headless::Find("Canvas/Stage/ItemView")->GetComponent<Probe>());
    // The first of its kind among the active descendants.
    EXPECT_EQ(MainController::itemBox<Probe>(), MainController::roomView<Probe>());
  }
}

TEST_F(SceneFlow, TheBackKeyOnTheLoadingScreenAsksToQuitThroughTheManagerSetsDialogs) {
  auto& stage = Stage(false);
  ASSERT_TRUE(stage.LoadScene("Loading"));
  stage.RunFrames(1);
  Engine::Input::BackKey();
  stage.RunFrames(1);
  EXPECT_NE(Engine::Headless::Find("Canvas/Stage/DialogBox"), nullptr);
}

TEST_F(SceneFlow, TheCurtainsOfAnotherScenesControllerAreReportedAndFinishStillRuns) {
  auto& stage = Stage(false);
  Engine::LogCapture log;
  ASSERT_TRUE(stage.LoadXml(
      R"(<scene><object name="Canvas"><SceneController/><object name="Stage"><CanvasGroup/></object></object></scene>)"));
  stage.RunFrames(1);
  bool finished = false;
  // FadeOut is static and finds no MainController here; finish runs before it returns, without a
  // frame, so what a caller hangs on the curtain still happens.
  MainController::FadeOut([&] { finished = true; });
  EXPECT_TRUE(finished);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Karv::MainController is not attached to any gameobjects"));
}

}  // namespace
