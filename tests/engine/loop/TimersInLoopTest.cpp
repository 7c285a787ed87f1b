#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Timers.h"
#include "engine/testing/Headless.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

using namespace Engine;

namespace {

// Waits for a retry the way the statistics client does, while a tween runs beside it.
class Retrier : public Component {
 public:
  int attempts = 0;
  bool tweenDone = false;
  void Start() override {
    Timers::After(*this, 3.0, [this] { ++attempts; });
    Tweens::DelayedCall(3.0, [this] { tweenDone = true; });
  }
};
ENGINE_REGISTER_COMPONENT(Retrier);

}  // namespace

TEST(TimersInLoop, AKillOfEveryTweenLeavesOwnedTimersRunning) {
  Headless stage;
  ASSERT_TRUE(stage.LoadXml(R"(<scene><object name="Stats"><Retrier/></object></scene>)"));
  stage.RunFrames(1);
  auto* retrier = Headless::Find("Stats")->GetComponent<Retrier>();
  ASSERT_NE(retrier, nullptr);
  TweenManager::KillAll();  // what a scene change does
  stage.RunFor(2.9);
  EXPECT_EQ(retrier->attempts, 0);
  stage.RunFor(0.2);
  EXPECT_EQ(retrier->attempts, 1);
  EXPECT_FALSE(retrier->tweenDone);
  EXPECT_EQ(Timers::PendingCount(), 0);

  // The next wait goes with the scene that owns it.
  Timers::After(*retrier, 1.0, [retrier] { ++retrier->attempts; });
  ASSERT_TRUE(stage.LoadXml(R"(<scene><object name="Other"/></scene>)"));
  EXPECT_EQ(Timers::PendingCount(), 0);
  stage.RunFor(2);
}
