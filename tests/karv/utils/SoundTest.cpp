/*
 * Checks looped and one-shot sounds against the audio layer's record of what was started, with
 * time moved by hand. The fixture puts one manager, with four listed clips, into a scene; tests
 * call the static play and fade functions, step the virtual clock with Run, then read the record
 * and the volume of the manager's source. The asset root, the mute setting, the clock and the play
 * record are shared by the whole process, so the fixture resets them around each test and puts the
 * old asset root back.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "karv/settings/GameSettings.h"
#include "karv/services/OneShotSoundPlayer.h"
#include "karv/services/SoundManager.h"
#include "engine/core/Reset.h"

using namespace Karv;
using Engine::Audio;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Time;

namespace {

// Nanoseconds in a millisecond, the unit Run counts in: Run(250 * MS) covers 250,000,000 ns, or 25
// frames.
constexpr std::int64_t MS = 1'000'000;

struct Sound : ::testing::Test {
  std::string previousRoot;
  // Owned by the scene, so it dangles once the world is cleared or reset.
  SoundManager* manager = nullptr;

  void SetUp() override {
    previousRoot = Engine::Assets::Root();
    Engine::Assets::SetRoot(std::string(PROJECT_SOURCE_TREE) + "/tests/karv/utils/data");
    Engine::ResetAll();  // also drops clips cached from another asset folder

    // The clip list goes in along with the component, before the scene joins the world, so the
    // manager has its names when it starts to run.
    Engine::Properties values;
    values.Set("clips", "Click;Get;Card;Loop");
    auto scene = std::make_unique<Engine::Scene>("Title");
    // AddComponent takes the component by its base type here; the cast down holds because the
    // object handed in is a SoundManager.
    manager = static_cast<SoundManager*>(
        scene->CreateRoot("Managers")->AddComponent(std::make_unique<SoundManager>(), "SoundManager", &values));
    Engine::World::AddScene(std::move(scene));
  }
  void TearDown() override {
    Engine::ResetAll();
    Engine::Assets::SetRoot(previousRoot);
  }

  // Frames of 10 ms on the virtual clock.
  void Run(std::int64_t nanos) {
    // The clock moves before the components update, so they see the new time. A length that is no
    // multiple of 10 ms rounds up: 15 ms would run two frames.
    for (std::int64_t t = 0; t < nanos; t += 10 * MS) {
      Time::Advance(10 * MS);
      Engine::World::UpdateComponents();
    }
  }
  // Clip names in the order they were started; a clip played twice appears twice.
  std::vector<std::string> Played() {
    std::vector<std::string> names;
    for (const auto& record : Audio::Played()) names.push_back(record.clip);
    return names;
  }
};

}  // namespace

TEST_F(Sound, EffectsOverlapAndPlayEvenBeforeTheFirstFrame) {
  SoundManager::Play("Click");  // the manager's first frame has not come yet
  Run(10 * MS);
  SoundManager::Play("Get");
  SoundManager::Play("Get");
  EXPECT_EQ(Played(), (std::vector<std::string>{"Click", "Get", "Get"}));
  for (const auto& record : Audio::Played()) EXPECT_FALSE(record.loop);
}

TEST_F(Sound, UnknownNameIsLoggedAndPlaysNothing) {
  LogCapture log;
  SoundManager::Play("Missing");
  SoundManager::FadePlay("Missing");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Sound not found: Missing")) << log.Dump();
  EXPECT_TRUE(Played().empty());
  // A wrong name must not leave the loop marked as playing.
  EXPECT_FALSE(SoundManager::IsLoopPlaying());
  SoundManager::FadePlay("Loop");
  EXPECT_TRUE(SoundManager::IsLoopPlaying());
}

TEST_F(Sound, ListedClipWithoutAFileIsReportedAndNotFound) {
  // The fixture's manager has to go first, or the new one would be the duplicate and its clip list
  // would not be the one in use.
  Engine::World::Clear();
  Engine::Properties values;
  values.Set("clips", "Click;Ghost;Click");
  auto scene = std::make_unique<Engine::Scene>("Title");
  scene->CreateRoot("Managers")->AddComponent(std::make_unique<SoundManager>(), "SoundManager", &values);
  Engine::World::AddScene(std::move(scene));
  // Captured from after the scene was added, so both reports below have to come during the first
  // frame.
  LogCapture log;
  Run(10 * MS);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the sound Ghost of Managers has no clip")) << log.Dump();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Click is listed twice")) << log.Dump();
  SoundManager::Play("Ghost");
  SoundManager::Play("Click");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Sound not found: Ghost"));
  EXPECT_EQ(Played(), (std::vector<std::string>{"Click"}));
}

TEST_F(Sound, MuteStartsNothingAndLeavesAPlayingLoopAlone) {
  SoundManager::FadePlay("Loop");
  Run(500 * MS);
  GameSettings::ToggleMute();
  SoundManager::Play("Click");
  EXPECT_EQ(Played(), (std::vector<std::string>{"Loop"}));
  EXPECT_TRUE(manager->Source().IsPlaying());

  // The loop is faded out fully first, so that the next FadePlay is refused because of the mute
  // and not because a loop is already running.
  SoundManager::FadeStop();
  Run(500 * MS);
  SoundManager::FadePlay("Loop");
  EXPECT_FALSE(SoundManager::IsLoopPlaying());
  EXPECT_EQ(Played(), (std::vector<std::string>{"Loop"}));
}

TEST_F(Sound, FadePlayFadesInOnceAndFadeStopFadesOutAndStops) {
  SoundManager::FadePlay("Loop");
  ASSERT_EQ(Audio::Played().size(), 1u);
  EXPECT_TRUE(Audio::Played()[0].loop);
  EXPECT_FLOAT_EQ(manager->Source().GetVolume(), 0);
  // A full fade takes 500 ms, so 250 ms gives a volume of 0.5.
  Run(250 * MS);
  EXPECT_NEAR(manager->Source().GetVolume(), 0.5, 1e-6);
  SoundManager::FadePlay("Loop");  // already playing: nothing
  Run(250 * MS);
  EXPECT_FLOAT_EQ(manager->Source().GetVolume(), 1);
  EXPECT_EQ(Audio::Played().size(), 1u);

  // The loop stops counting as playing at once, while the source itself sounds on until the fade
  // ends 500 ms later.
  SoundManager::FadeStop();
  EXPECT_FALSE(SoundManager::IsLoopPlaying());
  Run(250 * MS);
  EXPECT_NEAR(manager->Source().GetVolume(), 0.5, 1e-6);
  EXPECT_TRUE(manager->Source().IsPlaying());
  Run(250 * MS);
  EXPECT_FALSE(manager->Source().IsPlaying());
  // The volume is back at 1 after the stop, not left at the 0 where the fade ended.
  EXPECT_FLOAT_EQ(manager->Source().GetVolume(), 1);

  SoundManager::FadePlay("Loop");
  EXPECT_EQ(Audio::Played().size(), 2u);
  EXPECT_TRUE(manager->Source().IsPlaying());
}

TEST_F(Sound, FadesInterruptedHalfwayNeitherJumpNorCutTheNextLoop) {
  SoundManager::FadePlay("Loop");
  Run(200 * MS);
  SoundManager::FadeStop();  // halfway in: fades from 0.4, not from full volume
  // 200 ms of a 500 ms fade is 0.4. The fade-out again takes 500 ms from there, so 250 ms later it
  // has reached 0.2.
  EXPECT_NEAR(manager->Source().GetVolume(), 0.4, 1e-6);
  Run(250 * MS);
  EXPECT_NEAR(manager->Source().GetVolume(), 0.2, 1e-6);

  SoundManager::FadePlay("Loop");  // the earlier fade-out's stop must not end this loop
  // Long enough to pass the moment, 250 ms in, at which the earlier fade-out would have stopped
  // the source.
  Run(600 * MS);
  EXPECT_TRUE(manager->Source().IsPlaying());
  EXPECT_FLOAT_EQ(manager->Source().GetVolume(), 1);
}

TEST_F(Sound, OneShotPlayerPlaysAtMostOncePerInterval) {
  OneShotSoundPlayer card("Card", 0.1);
  card.Play();
  Run(20 * MS);
  card.Play();
  Run(30 * MS);
  // Only 50 ms after the first sound. Calls inside the interval are dropped rather than queued, so
  // the count reaches two only through the last Play.
  card.Play();
  EXPECT_EQ(Played().size(), 1u);
  EXPECT_TRUE(card.IsPrevented());
  Run(100 * MS);  // 0.15 s after the first
  EXPECT_FALSE(card.IsPrevented());
  card.Play();
  EXPECT_EQ(Played(), (std::vector<std::string>{"Card", "Card"}));
}
