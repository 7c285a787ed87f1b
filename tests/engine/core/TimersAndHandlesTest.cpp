#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

class Owner : public Component {};

// A clock that moves by whole milliseconds, then runs the timers, as one frame would.
struct TimerTest : ::testing::Test {
  Scene* scene = nullptr;
  SceneObject* object = nullptr;
  Owner* owner = nullptr;
  void SetUp() override {
    ResetAll();
    scene = World::AddScene(std::make_unique<Scene>("Room"));
    object = scene->CreateRoot("Holder");
    owner = object->AddComponent<Owner>();
  }
  void TearDown() override { ResetAll(); }
  static void Frame(int millis) {
    Time::Advance(static_cast<std::int64_t>(millis) * 1'000'000);
    Timers::Update();
  }
};

TEST_F(TimerTest, FiresOnceItsTimeHasPassedOnItsOwnClock) {
  std::vector<std::string> fired;
  Timers::After(*owner, 0.1, [&] { fired.push_back("game"); });
  Timers::After(
      *object, 0.1, [&] { fired.push_back("real"); }, TimerClock::Real);
  Time::SetTimeScale(0);  // a paused game holds game-time waits only
  Frame(100);
  EXPECT_EQ(fired, (std::vector<std::string>{"real"}));
  Time::SetTimeScale(1);
  Frame(99);
  EXPECT_EQ(fired.size(), 1u);
  Frame(1);
  EXPECT_EQ(fired, (std::vector<std::string>{"real", "game"}));
  Frame(500);
  EXPECT_EQ(fired.size(), 2u) << "a one-shot fires once";
  EXPECT_EQ(Timers::PendingCount(), 0);
}

TEST_F(TimerTest, TellsWhetherOneIsAboutToFire) {
  EXPECT_FALSE(Timers::DueWithin(0.1));
  TimerHandle soon = Timers::After(*owner, 1.0, [] {});
  EXPECT_FALSE(Timers::DueWithin(0.1));
  Frame(900);
  EXPECT_TRUE(Timers::DueWithin(0.1));
  Time::SetTimeScale(0);  // a paused game clock brings nothing closer
  EXPECT_FALSE(Timers::DueWithin(0.1));
  Time::SetTimeScale(1);
  soon.Cancel();
  EXPECT_FALSE(Timers::DueWithin(0.1));
}

TEST_F(TimerTest, RepeatsWithoutDriftAndChainedWaitsCountFromTheirDueTime) {
  int ticks = 0;
  Timers::Every(*owner, 0.1, [&] { ++ticks; });
  // A retry chain: each wait made in the previous one's callback, on frames of 40 ms.
  std::vector<std::int64_t> retries;
  std::function<void()> retry = [&] {
    retries.push_back(Time::GameNanos() / 1'000'000);
    if (retries.size() < 3) Timers::After(*owner, 0.1, retry);
  };
  Timers::After(*owner, 0.1, retry);
  for (int i = 0; i < 25; ++i) Frame(40);  // 1 s
  EXPECT_EQ(ticks, 10);
  // Due at 100, 200, 300 ms; seen at the first frame on or after each.
  EXPECT_EQ(retries, (std::vector<std::int64_t>{120, 200, 320}));

  // An interval shorter than a frame calls once per frame, without a backlog.
  int fast = 0;
  TimerHandle handle = Timers::Every(*owner, 0.001, [&] { ++fast; });
  for (int i = 0; i < 5; ++i) Frame(40);
  EXPECT_EQ(fast, 5);
  handle.Cancel();
  EXPECT_FALSE(handle.IsActive());
  Frame(40);
  EXPECT_EQ(fast, 5);
}

TEST_F(TimerTest, EndsWithItsOwner) {
  struct Case {
    const char* name;
    std::function<void(TimerTest&)> end;
  };
  const Case cases[] = {
      {"component destroyed", [](TimerTest& t) { t.owner->Destroy(); }},
      {"object destroyed", [](TimerTest& t) { t.object->Destroy(); }},
      {"parent destroyed", [](TimerTest& t) { t.object->Parent()->Destroy(); }},
      {"scene unloaded", [](TimerTest& t) { World::UnloadScene(t.scene); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    object = object->AddChild("Child");  // so that "parent destroyed" has a parent
    owner = object->AddComponent<Owner>();
    int calls = 0;
    TimerHandle once = Timers::After(*owner, 0.05, [&] { ++calls; });
    TimerHandle again = Timers::Every(*object, 0.05, [&] { ++calls; });
    ASSERT_TRUE(once.IsActive());
    c.end(*this);
    // Queued for destruction is enough: the owner is on its way out before the frame ends.
    EXPECT_FALSE(once.IsActive());
    Frame(100);
    World::FlushDestroyed();
    Frame(100);
    EXPECT_EQ(calls, c.name == std::string("component destroyed") ? 2 : 0);
    EXPECT_FALSE(once.IsActive());
  }
}

TEST_F(TimerTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  Log::SetEcho(false);
  LogCapture log;
  int after = 0, repeats = 0;
  Timers::Every(*owner, 0.05, [&] {
    ++repeats;
    throw std::runtime_error("retry failed");
  });
  Timers::After(*owner, 0.05, [&] { ++after; });
  Frame(50);
  Frame(50);
  Log::SetEcho(true);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(repeats, 2) << "a repeating timer keeps repeating";
  EXPECT_EQ(log.Count(LogLevel::Error), 2) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "retry failed")) << log.Dump();
}

TEST_F(TimerTest, HandlesReadEmptyOnceTheirTargetOrItsSceneIsGone) {
  SceneObject* child = object->AddChild("Child");
  Owner* onChild = child->AddComponent<Owner>();
  Handle<SceneObject> toObject(child);
  Handle<Owner> toComponent(onChild);
  Handle<Owner> toRootComponent(owner);
  EXPECT_EQ(toObject.Get(), child);
  EXPECT_EQ(toComponent->Object(), child);
  EXPECT_FALSE(Handle<Owner>());
  EXPECT_FALSE(Handle<Owner>().Expired());

  onChild->Destroy();
  World::FlushDestroyed();
  EXPECT_EQ(toComponent.Get(), nullptr);
  EXPECT_TRUE(toComponent.Expired());
  EXPECT_EQ(toObject.Get(), child) << "the object outlives its component";

  // Kept across the load, as a static reference would be, and read after the unload.
  World::UnloadScene(scene);
  EXPECT_FALSE(toObject);
  EXPECT_FALSE(toRootComponent);
  EXPECT_TRUE(toRootComponent == nullptr);
}

}  // namespace
