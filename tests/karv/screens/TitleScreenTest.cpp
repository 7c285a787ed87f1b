// The title screen's texts in both languages and after a switch in the settings, Continue's
// interactivity, and the escape-rate graph: its dots while it waits and what it shows for the counts.
#include <vector>

#include "engine/core/World.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "karv/screens/CounterGraph.h"
#include "karv/settings/GameSettings.h"
#include "tests/karv/screens/ScreenStage.h"

using Karv::CounterGraph;

namespace {

// Plays the title scene on a headless stage and checks its texts, the Continue button and the
// escape-rate graph. Saved state is written between Prepare and Show, because Prepare starts a
// fresh run and the scene reads the state as it comes up. The prepared server address refuses
// connections, so tests that need counts pass them straight to the graph's OnCounts, and the
// waiting dots are driven by running the stage's clock.
struct TitleScreen : ScreenStage {
  // Looks the component up on each call and dereferences it unchecked, so a scene with the graph
  // must be loaded. Prepare destroys the stage, so don't keep the reference across it.
  static CounterGraph& Graph() { return *Engine::Headless::Find("Canvas/Stage/Counter")->GetComponent<CounterGraph>(); }
  static bool ContinueEnabled() {
    return Engine::Headless::Find("Canvas/Stage/Continue")->GetComponent<Engine::Button>()->IsInteractable();
  }
};

TEST_F(TitleScreen, TextsFollowTheDevicesLanguageAndTheWebControlsAreGone) {
  struct Case {
    std::string language, newText, continueText, gameTitle, heading, policy;
  };
  // The French row shows the fallback: a device language without texts of its own gets the English
  // ones.
  const std::vector<Case> cases = {
      {"ja", "はじめから", "つづきから", "<size=25>脱出ゲーム</size>\nTEST ROOM", "脱出率", "プライバシーポリシー"},
      {"en", "New", "Continue", "<size=25>Escape Game</size>\nTEST ROOM", "Escaping Rate", "Privacy Policy"},
      {"fr", "New", "Continue", "<size=25>Escape Game</size>\nTEST ROOM", "Escaping Rate", "Privacy Policy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    Open("Title", c.language);
    EXPECT_EQ(TextAt("New"), c.newText);
    EXPECT_EQ(TextAt("Continue"), c.continueText);
    EXPECT_EQ(TextAt("GameTitle"), c.gameTitle);
    EXPECT_EQ(TextAt("Counter/Title"), c.heading);
    EXPECT_EQ(TextAt("Policy"), c.policy);
    EXPECT_EQ(Engine::Headless::Find("Canvas/Stage/WebUI"), nullptr);
  }
}

TEST_F(TitleScreen, ContinueTakesTapsOnlyWhileASavedGameExists) {
  Open("Title");
  EXPECT_FALSE(ContinueEnabled());
  Tap("Continue");
  // Gives a scene change time to happen, so that staying on the title means the tap was ignored
  // and not merely slow.
  stage->RunFor(0.5);
  EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "Title");
  EXPECT_FALSE(Karv::GameSettings::load);

  Prepare();
  // Written after Prepare, which would otherwise start the store afresh, and before Show, because
  // the button's state is checked after the first frame.
  Engine::Preferences::SetInt(Karv::PrefsManager::FIRST_KEY, 1);
  Show("Title");
  EXPECT_TRUE(ContinueEnabled());
}

TEST_F(TitleScreen, TheSettingsSwitchTheTitlesTextsAndTheGraphsHeading) {
  Open("Title");
  stage->RunFor(0.3);
  Tap("SettingsButton");
  stage->RunFor(0.3);
  // Open used its default language, Japanese, so the first tap switches to English and the second
  // one back. The title's texts and the graph's heading must follow without the scene being loaded
  // again.
  Tap("SettingsBox/Window/Language");
  EXPECT_EQ(Karv::GameSettings::language, Karv::LanguageType::En);
  EXPECT_EQ(TextAt("New"), "New");
  EXPECT_EQ(TextAt("Continue"), "Continue");
  EXPECT_EQ(TextAt("GameTitle"), "<size=25>Escape Game</size>\nTEST ROOM");
  EXPECT_EQ(TextAt("Counter/Title"), "Escaping Rate");
  Tap("SettingsBox/Window/Language");
  EXPECT_EQ(TextAt("New"), "はじめから");
  EXPECT_EQ(TextAt("Counter/Title"), "脱出率");
}

TEST_F(TitleScreen, TheGraphCountsDotsWhileItWaitsAndKeepsThemWithoutAnAnswer) {
  Open("Title");
  EXPECT_TRUE(Shown("Counter/Ring/WaitText"));
  EXPECT_FALSE(Shown("Counter/Ring/Circle"));
  EXPECT_FALSE(Shown("Counter/Rate"));
  EXPECT_EQ(TextAt("Counter/Ring/WaitText"), "");
  std::vector<std::string> seen;
  // Five steps cover one full cycle and its restart: one, two and three dots, then none, then one
  // again.
  for (int step = 0; step < 5; ++step) {
    stage->RunFor(CounterGraph::DOT_SECONDS);
    seen.push_back(TextAt("Counter/Ring/WaitText"));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{".", "..", "...", "", "."}));
  // The refusing server has had all five attempts: the dots stay, nothing else shows.
  stage->RunFor(20);
  EXPECT_TRUE(Shown("Counter/Ring/WaitText"));
  EXPECT_FALSE(Shown("Counter/Ring/Circle"));
  // The percentage label was found but never written; a missing label would have given TextAt's
  // "no text" message instead.
  EXPECT_EQ(TextAt("Counter/Ring/Per"), "");
}

// The shipped settings name no statistics server: nothing will ever answer, so nothing is waited for.
TEST_F(TitleScreen, WithNoServerSetTheGraphShowsADashAtOnceInsteadOfEndlessDots) {
  Prepare();
  // Must follow Prepare, which stores a record with a refusing host. Dropping that record makes
  // the next GetSettings load the shipped one, whose empty host is what this test is about.
  Karv::KarvSettingManager::Reset();  // the shipped record, as the game reads it
  ASSERT_TRUE(Karv::KarvSettingManager::GetSettings().host.empty());
  Show("Title");
  // The dash must be there after the first frame and still be there two seconds later, with no
  // dots in between.
  for (int look = 0; look < 2; ++look) {
    SCOPED_TRACE(look ? "later" : "on the first frame");
    EXPECT_FALSE(Shown("Counter/Ring/WaitText"));
    EXPECT_TRUE(Shown("Counter/Ring/Circle"));
    EXPECT_EQ(TextAt("Counter/Ring/Per"), "-");
    EXPECT_FLOAT_EQ(
        Engine::Headless::Find("Canvas/Stage/Counter/Ring/Circle")->GetComponent<Engine::Image>()->FillAmount(), 0);
    EXPECT_FALSE(Shown("Counter/Rate")) << "no counts to tell";
    stage->RunFor(2);
  }
  // TextAt reaches the label although it is hidden, so this checks that no dots were being counted
  // out of sight.
  EXPECT_EQ(TextAt("Counter/Ring/WaitText"), "");
}

TEST_F(TitleScreen, TheCountsFillTheRingAndWriteTheShareWithoutEverDividingByZero) {
  struct Case {
    int plays, completes;
    std::string per;
    float fill;
  };
  // 25 of 200 gives 0.125, written as 12.5. No completions in 7 plays is a real share and reads
  // 0.0 with its percent sign, while zero or negative plays give no share at all: a dash and an
  // empty ring. 12 of 10 would be 120 percent and is capped at 100.0 and a full ring.
  const std::vector<Case> cases = {
      {200, 25, "12.5<size=20>%</size>", 0.125f},
      {3, 1, "33.3<size=20>%</size>", 1.0f / 3},
      {7, 0, "0.0<size=20>%</size>", 0},
      {0, 0, "-", 0},
      {0, 4, "-", 0},
      {10, 12, "100.0<size=20>%</size>", 1},
      {-5, 2, "-", 0},
  };
  Open("Title");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.completes) + " of " + std::to_string(c.plays));
    // The same graph takes every row in turn, so each call must overwrite all that the previous
    // one left.
    Graph().OnCounts(c.plays, c.completes);
    EXPECT_EQ(TextAt("Counter/Ring/Per"), c.per);
    // The counts are written as they came, even where the share is capped or replaced by a dash:
    // 12 of 10 still reads 12/10.
    EXPECT_EQ(TextAt("Counter/Rate"), "<color=\"#327F32\">" + std::to_string(c.completes) + "</color><size=13>/" +
                                          std::to_string(c.plays) + "</size>");
    EXPECT_FLOAT_EQ(
        Engine::Headless::Find("Canvas/Stage/Counter/Ring/Circle")->GetComponent<Engine::Image>()->FillAmount(),
        c.fill);
    EXPECT_FALSE(Shown("Counter/Ring/WaitText"));
    EXPECT_TRUE(Shown("Counter/Ring/Circle"));
    EXPECT_TRUE(Shown("Counter/Rate"));
  }
  // The dots have stopped for good.
  stage->RunFor(1);
  EXPECT_FALSE(Shown("Counter/Ring/WaitText"));
}

TEST_F(TitleScreen, CountsArrivingOnAnotherSceneChangeNothing) {
  Open("Title");
  Engine::SceneObject* ring = Engine::Headless::Find("Canvas/Stage/Counter/Ring/Circle");
  // Must come before the next scene is loaded; otherwise the canvas would go with the title scene,
  // and both the ring pointer and the graph would be gone.
  Engine::World::DontDestroyOnLoad(Engine::Headless::Find("Canvas"));  // the graph outlives its scene
  ASSERT_TRUE(stage->LoadXml("<scene/>", "Loading"));
  Graph().OnCounts(200, 25);
  // Asks for the ring's own switch, which OnCounts would have turned on, and not for its
  // visibility, which also depends on its parents.
  EXPECT_FALSE(ring->ActiveSelf());
  EXPECT_EQ(TextAt("Counter/Ring/Per"), "");
}

TEST_F(TitleScreen, ThePolicyLinkOpensTheConfiguredPage) {
  Open("Title");
  stage->RunFor(0.3);  // the banners are up and the stage has made room for them
  Tap("Policy");
  EXPECT_EQ(device->openedUrls, std::vector<std::string>{Karv::KarvSettingManager::GetSettings().privacyPolicyUrl});
}

}  // namespace
