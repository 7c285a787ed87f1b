/*
 * Checks that ResetAll returns the engine's static modules to their starting state, that its steps
 * run in a workable order, and that scene switching survives a listener that throws. The modules
 * are global, so the tests dirty them through a Headless stage, then read them back or poke them
 * to see whether old listeners still answer. The order test only reads names from ResetOrder and
 * resets nothing.
 */
#include "engine/core/Reset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ads/AdsStandIn.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Headless.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

namespace {

// Gives the index of the first match, or -1 when the name is absent. Since -1 is below every
// index, a missing name on the left of EXPECT_LT would pass, hence the separate check for
// presence.
int Position(const std::vector<std::string>& order, const std::string& name) {
  auto it = std::find(order.begin(), order.end(), name);
  return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

}  // namespace

TEST(ResetAll, PutsEveryModuleBackToItsStart) {
  Headless stage(400, 300);
  ASSERT_TRUE(stage.LoadXml(R"(<scene><object name="A"/></scene>)"));
  int hooks = 0, backKeys = 0, unloads = 0, quits = 0;
  FrameLoop::Hooks(FrameLoop::Phase::PreUpdate).Connect([&] { ++hooks; });
  Input::BackKeyPressed().Connect([&] { ++backKeys; });
  SceneManager::SceneUnloaded().Connect([&](const std::string&) { ++unloads; });
  Device::SetQuitHandler([&] { ++quits; });
  float value = 0;
  Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 10.0f);
  Audio::PlayOneShot("Card");
  ASSERT_FALSE(Audio::Played().empty());
  Preferences::SetInt("kept", 1);
  AdsStandIn::SetLoadFailure(AdKind::Banner, AdError::ERROR_CODE_NO_FILL, "No fill.");
  Time::SetTimeScale(0.5f);
  stage.RunFrames(3);
  ASSERT_GT(TweenManager::ActiveCount(), 0);

  // The listeners connected above capture this test's locals by reference, so they must be dropped
  // before the locals go.
  ResetAll();
  EXPECT_TRUE(World::Scenes().empty()) << "no scene may be left, the overlay included";
  EXPECT_EQ(TweenManager::ActiveCount(), 0);
  EXPECT_EQ(Time::FrameCount(), 0);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(Screen::Width(), Screen::DEFAULT_WIDTH);
  EXPECT_FALSE(Preferences::HasKey("kept"));
  EXPECT_TRUE(Audio::Played().empty());
  EXPECT_EQ(AdsStandIn::LoadCount(AdKind::Banner), 0);
  // Each call from here to RequestQuit gives an old listener the chance to fire. Two scenes are
  // loaded because it takes the second load to unload the first.
  Input::BackKey();
  FrameLoop::Step();
  SceneManager::LoadSceneFromString("B", R"(<scene><object name="B"/></scene>)");
  SceneManager::LoadSceneFromString("C", R"(<scene><object name="C"/></scene>)");
  Device::RequestQuit();
  // Still the three from RunFrames(3); the Step after the reset added none.
  EXPECT_EQ(hooks, 3);
  EXPECT_EQ(backKeys, 0);
  // Zero also means that dropping scene A during the reset did not reach this listener.
  EXPECT_EQ(unloads, 0);
  EXPECT_EQ(quits, 0);
  ResetAll();
}

TEST(ResetAll, ObjectsGoFirstAndTheClockLast) {
  std::vector<std::string> order = ResetOrder();
  for (const char* name :
       {"world", "templates", "tweens", "timers", "application scope", "input", "frame loop", "scene manager",
        "preferences", "audio", "ads", "device", "http", "driver", "clock", "screen"})
    EXPECT_GE(Position(order, name), 0) << name << " is not registered";
  EXPECT_LT(Position(order, "world"), Position(order, "tweens"));
  EXPECT_LT(Position(order, "tweens"), Position(order, "input"));
  EXPECT_LT(Position(order, "ads"), Position(order, "clock"));
  // Either of the two may come last; their order between themselves is left open.
  EXPECT_TRUE(order.back() == "clock" || order.back() == "screen");
}

TEST(ResetAll, AThrowingUnloadListenerDoesNotHoldUpLaterLoads) {
  Headless stage;
  ASSERT_TRUE(stage.LoadXml(R"(<scene><object name="A"/></scene>)", "First"));
  std::vector<std::string> heard;
  SceneManager::SceneUnloaded().Connect([](const std::string&) { throw std::runtime_error("broken listener"); });
  SceneManager::SceneUnloaded().Connect([&](const std::string& name) { heard.push_back(name); });
  LogCapture log;
  ASSERT_TRUE(stage.LoadXml(R"(<scene><object name="B"/></scene>)", "Second"));
  // This load unloads Second, which shows that the throw during the previous load left nothing
  // stuck.
  ASSERT_TRUE(stage.LoadXml(R"(<scene><object name="C"/></scene>)", "Third"));
  EXPECT_EQ(SceneManager::ActiveSceneName(), "Third") << "the second load must not be left switching";
  EXPECT_EQ(heard, (std::vector<std::string>{"First", "Second"}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "broken listener")) << log.Dump();
}
