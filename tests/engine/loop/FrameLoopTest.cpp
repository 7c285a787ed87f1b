/*
 * Drives the frame loop without a window and checks the order of its phases, when it draws or
 * waits, how its clock advances and when scene changes take effect. Most tests load a scene from
 * text, run a set number of frames and then look at a journal or counters filled by hooks and by
 * the Ticker component. The fixture points the asset root at a scratch folder, so a load of "Next"
 * reads a real file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/loop/Driver.h"
#include "engine/loop/FrameLoop.h"
#include "engine/testing/Headless.h"
#include "engine/services/Services.h"
#include "engine/device/Device.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"

using namespace Engine;

namespace {

std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

// Notes its updates; on request destroys itself during Update or loads a scene from Awake.
class Ticker : public Component {
 public:
  std::string tag;
  bool destroySelf = false;
  std::string loadOnAwake;
  // Runs before Awake, which depends on loadOnAwake being set already.
  void Configure(const Properties& v) override {
    tag = v.GetString("tag", "t");
    destroySelf = v.GetBool("destroy", false);
    loadOnAwake = v.GetString("load-on-awake");
  }
  void Awake() override {
    Journal().push_back(tag + ":awake");
    if (!loadOnAwake.empty())
      Journal().push_back(SceneManager::LoadScene(loadOnAwake) ? "load accepted" : "load refused");
  }
  // Shared by all tickers, so a callback can tell whether it is being called from inside some
  // ticker's Update.
  static inline bool insideUpdate = false;
  void Update() override {
    insideUpdate = true;
    Journal().push_back(tag + ":update");
    // Only asks for destruction: the object lives on to the end of the frame's updates, and
    // OnDestroy is noted after the tween and scene steps.
    if (destroySelf) Object()->Destroy();
    insideUpdate = false;
  }
  void OnDestroy() override { Journal().push_back(tag + ":destroyed"); }
};
ENGINE_REGISTER_COMPONENT(Ticker);

// A headless stage with a scratch asset folder holding the scene "Next".
struct Loop : ::testing::Test {
  std::filesystem::path dir;
  std::string previousRoot;
  Headless stage;
  void SetUp() override {
    Journal().clear();
    previousRoot = Assets::Root();
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("karv_loop_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "scenes");
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before a test loads it.
    std::ofstream(dir / "scenes/Next.xml") << "<scene><object name=\"New\"><Ticker tag=\"new\"/></object></scene>";
    Assets::SetRoot(dir.string());
  }
  void TearDown() override {
    Assets::SetRoot(previousRoot);
    std::filesystem::remove_all(dir);
  }
};

const char* const DYING = R"(<scene><object name="A"><Ticker tag="a" destroy="true"/></object></scene>)";

}  // namespace

TEST_F(Loop, OneFrameRunsItsPhasesInOrder) {
  ASSERT_TRUE(stage.LoadXml(DYING));
  auto& j = Journal();
  j.clear();
  // The hooks are connected in a different order from the one expected below, so the result shows
  // the order of the phases. The two PreUpdate hooks do run in the order they were connected.
  FrameLoop::Hooks(FrameLoop::Phase::Draw).Connect([&] { j.push_back("draw"); });
  FrameLoop::Hooks(FrameLoop::Phase::Tween).Connect([&] { j.push_back("tween"); });
  FrameLoop::Hooks(FrameLoop::Phase::PreUpdate).Connect([&] { j.push_back("poll"); });
  FrameLoop::Hooks(FrameLoop::Phase::Input).Connect([&] {
    j.push_back("input");
    Input::BackKey();
  });
  auto op = SceneManager::LoadSceneAsync("Missing");  // a scene step that reports at this boundary
  op->AddCompleted([&](AsyncOperation&) { j.push_back("scene step"); });
  FrameLoop::Hooks(FrameLoop::Phase::PreUpdate).Connect([&] {
    j.push_back(std::string("back key ") + (Input::BackKeyDown() ? "seen" : "missed"));
  });

  LogCapture log;  // the missing scene is reported; nothing else
  stage.RunFrames(1);
  EXPECT_EQ(j, (std::vector<std::string>{"input", "poll", "back key seen", "a:update", "tween", "scene step",
                                         "a:destroyed", "draw"}));
  EXPECT_FALSE(Input::BackKeyDown());  // the flag lasts one frame
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(op->Succeeded());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Missing"));
}

// The first of three frames draws and the other two find nothing new. A moved object brings one
// more draw, and so does a bare request without a change.
TEST_F(Loop, DrawsOnlyWhenSomethingChanged) {
  ASSERT_TRUE(stage.LoadXml(R"(<scene><object name="A"/></scene>)"));
  int draws = 0;
  FrameLoop::Hooks(FrameLoop::Phase::Draw).Connect([&] { ++draws; });
  stage.RunFrames(3);
  EXPECT_EQ(draws, 1);
  World::FindPath("A")->Rect().SetAnchoredPosition({5, 5});
  stage.RunFrames(2);
  EXPECT_EQ(draws, 2);
  FrameLoop::RequestDraw();
  stage.RunFrames(1);
  EXPECT_EQ(draws, 3);
}

TEST_F(Loop, TheVirtualClockAdvancesByExactFrameSteps) {
  struct {
    int fps;
    double seconds;
    int frames;
  } cases[] = {{30, 1.0, 30}, {60, 1.0, 60}, {30, 0.25, 8}, {60, 0.2, 12}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.fps);
    Time::Reset();
    Time::SetTargetFrameRate(c.fps);
    std::int64_t step = Time::FrameStepNanos();
    stage.RunFor(c.seconds);
    EXPECT_EQ(Time::FrameCount(), c.frames);
    EXPECT_EQ(Time::RealNanos(), c.frames * step);
    EXPECT_GE(Time::RealTime(), c.seconds);
    EXPECT_LT(Time::RealTime() - step / 1e9, c.seconds);  // one frame fewer would fall short
  }
  Time::Reset();
  Time::SetTargetFrameRate(30);
  Time::SetTimeScale(0.5f);
  stage.RunFrames(3);
  EXPECT_EQ(Time::RealNanos(), 3 * Time::FrameStepNanos());
  // Half scale slows game time only, and the rounding is done per frame before the steps are added
  // up.
  EXPECT_EQ(Time::GameNanos(), 3 * std::llround(Time::FrameStepNanos() * 0.5));
}

TEST_F(Loop, AsyncLoadsFinishBetweenFramesAndUnloadsAreAnnounced) {
  ASSERT_TRUE(stage.LoadXml(R"(<scene>
    <object name="Keeper"><Ticker tag="keeper"/></object>
    <object name="Old"><Ticker tag="old"/></object>
  </scene>)",
                            "Loading"));
  SceneManager::DontDestroyOnLoad(World::FindPath("Keeper"));
  std::vector<std::string> unloaded;
  SceneManager::SceneUnloaded().Connect([&](const std::string& name) { unloaded.push_back(name); });

  // The scene file comes from the real assets folder.
  auto op = SceneManager::LoadSceneAsync("Next");
  bool completedInsideUpdate = false;
  // Keeper and Old both update in every frame up to the change, so a completion fired from within
  // an update would be caught by the flag.
  op->AddCompleted([&](AsyncOperation& done) {
    EXPECT_TRUE(done.IsDone());
    completedInsideUpdate = Ticker::insideUpdate;
  });
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(op->Progress(), 0);
  stage.RunFrames(1);
  EXPECT_FALSE(op->IsDone());
  // The first frame brings the load to 0.9 with the old scene still active; the second swaps the
  // scenes and completes the operation.
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Loading");
  stage.RunFrames(1);
  ASSERT_TRUE(op->IsDone());
  EXPECT_TRUE(op->Succeeded());
  EXPECT_EQ(op->Progress(), 1);
  EXPECT_FALSE(completedInsideUpdate);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Next");
  EXPECT_EQ(unloaded, (std::vector<std::string>{"Loading"}));
  EXPECT_EQ(World::FindPath("Old"), nullptr);
  EXPECT_NE(World::FindPath("Keeper"), nullptr);  // kept across the change

  bool late = false;
  op->AddCompleted([&](AsyncOperation&) { late = true; });  // already done: called at once
  EXPECT_TRUE(late);
}

// The load is asked for from an Awake that runs while LoadXml is still building its scene. It is
// accepted at once, but First stays active until the next frame, so the scene isn't replaced under
// its own construction.
TEST_F(Loop, ALoadAskedForWhileAnotherIsUnderWayWaitsForTheFrameBoundary) {
  ASSERT_TRUE(stage.LoadXml(
      R"(<scene><object name="First"><Ticker tag="first" load-on-awake="Next"/></object></scene>)", "First"));
  EXPECT_EQ(Journal(), (std::vector<std::string>{"first:awake", "load accepted"}));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
  stage.RunFrames(1);
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Next");
  EXPECT_EQ(World::FindPath("First"), nullptr);
}

TEST_F(Loop, HeadlessTapsGoThroughTheRealInputPath) {
  ASSERT_TRUE(stage.LoadXml(R"(<scene>
    <object name="Canvas" anchor="stretch">
      <object name="Button" anchor="bottom-left" pivot="0,0" size="200,100"><InvisibleGraphic/><Button/></object>
      <object name="Hidden" active="false"><InvisibleGraphic/><Button/></object>
      <object name="Cover" anchor="bottom-left" pivot="0,0" pos="0,0" size="80,100"><InvisibleGraphic raycast="true"/></object>
    </object>
  </scene>)"));
  int clicks = 0;
  Headless::Find("Canvas/Button")->GetComponent<Button>()->AddListener([&] { ++clicks; });
  std::int64_t before = Time::FrameCount();
  // Cover hides only the left 80 of the button's 200 units, so the button's centre at x 100 is
  // free.
  EXPECT_TRUE(stage.Tap("Canvas/Button")) << stage.Error();
  EXPECT_EQ(stage.Taken(), "Canvas/Button");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Time::FrameCount() - before, 2);  // one frame after the press, one after the release

  EXPECT_FALSE(stage.Tap("Canvas/Hidden"));
  EXPECT_EQ(stage.Error(), "Canvas/Hidden is inactive");
  EXPECT_FALSE(stage.Tap("Canvas/Missing"));
  EXPECT_EQ(stage.Error(), "no object at Canvas/Missing");
  // Window y 1230 is world y 1280 - 1230 = 50. Cover is hit there but has no handler, and the
  // press doesn't fall through to the button, which is its sibling and not its parent.
  EXPECT_FALSE(stage.TapAt({50, 1230}));  // window pixels: over the cover
  EXPECT_EQ(stage.Error(), "nothing at 50 1230 takes input (Canvas/Cover is on top)");
  EXPECT_EQ(clicks, 1);
}

TEST_F(Loop, AWindowedLoopWithNothingToDoWaitsForEventsInsteadOfSpinning) {
  ASSERT_TRUE(stage.LoadXml(R"(<scene><object name="A"/></scene>)"));
  std::vector<std::int64_t> waits;
  FrameLoop::SetWaitHook([&](std::int64_t nanos) { waits.push_back(nanos); });  // returns at once, as on an event
  bool busy = false;
  FrameLoop::SetBusyQuery([&] { return busy; });
  Time::SetTargetFrameRate(1000);  // frames that are not idle pace for at most a millisecond
  FrameLoop::SetRealTime(true);
  stage.RunFrames(1);  // the first frame draws
  EXPECT_TRUE(waits.empty());
  stage.RunFrames(1);  // nothing changed, nothing runs: the loop waits for an event
  // The wait is given in nanoseconds and is at most 100 ms, so the loop comes round again even
  // without an event.
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_GT(waits[0], 0);
  EXPECT_LE(waits[0], 100'000'000);
  busy = true;  // an animation plays: frames follow at the target rate
  // With the busy query true these frames draw on no wait hook, so the count of waits stays at
  // one.
  stage.RunFrames(2);
  World::FindPath("A")->SetActive(false);  // a change to draw
  stage.RunFrames(1);
  EXPECT_EQ(waits.size(), 1u);
  EXPECT_GT(Time::RealNanos(), 0);  // the clock follows real time
  FrameLoop::SetRealTime(false);
}

// Line breaks and tabs become two-character escapes, and quotes and backslashes get a backslash in
// front, so a value with a line break still fits on one output line.
TEST(DriverQuote, TextsAreQuotedOnOneLine) {
  struct {
    const char* text;
    const char* quoted;
  } cases[] = {
      {"plain", "\"plain\""},
      {"two\nlines", "\"two\\nlines\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"back\\slash\ttab", "\"back\\\\slash\\ttab\""},
      {"", "\"\""},
  };
  for (auto& c : cases) EXPECT_EQ(Driver::Quote(c.text), c.quoted);
}

TEST_F(Loop, TheDeviceQuitEndsTheLoop) {
  // These hooks link the device's quit request to the loop. The request is global state, so it is
  // cleared before the first check and again at the end, or later tests would find it still set.
  InstallServiceHooks();
  Device::ClearQuitRequest();
  EXPECT_FALSE(FrameLoop::QuitRequested());
  Device::RequestQuit();
  EXPECT_TRUE(FrameLoop::QuitRequested()) << "the device's quit must reach the frame loop";
  Device::ClearQuitRequest();
}
