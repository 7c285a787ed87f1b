// The how-to-play overlay: shown by itself on a device's first room entry only (always in test
// mode), closed by the player, opened again from the settings in the current language.
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/CanvasGroup.h"
#include "karv/settings/GameSettings.h"
#include "karv/settings/KarvSettingManager.h"
#include "karv/settings/PrefsManager.h"
#include "tests/karv/flow/FlowFixture.h"

using namespace Karv;

namespace {

using TutorialOverlay = Flow::FlowTest;

Engine::SceneObject* Overlay() { return Engine::Headless::Find("Canvas/Stage/Tutorial"); }
float OverlayAlpha() { return Overlay()->GetComponent<Engine::CanvasGroup>()->Alpha(); }
int ShownEntry() { return Engine::Preferences::GetInt(PrefsManager::TUTORIAL_SHOWN_KEY, -1); }

TEST_F(TutorialOverlay, AppearsByItselfOnlyOnTheFirstEntryUnlessTestModeIsOn) {
  struct Case {
    const char* what;
    int shownBefore;  // -1: no entry in the store
    bool testMode;
    bool visible;
  };
  const std::vector<Case> cases = {
      {"first entry on the device", -1, false, true},
      {"a later entry", 1, false, false},
      {"a later entry in test mode", 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& stage = Stage();
    KarvSettings settings;
    settings.testMode = c.testMode;
    KarvSettingManager::SetSettings(settings);
    if (c.shownBefore >= 0) Engine::Preferences::SetInt(PrefsManager::TUTORIAL_SHOWN_KEY, c.shownBefore);
    ASSERT_TRUE(stage.LoadScene("Main"));
    std::vector<bool> heard;
    Model()->tutorialVisible.Subscribe([&](const bool& v) { heard.push_back(v); }, false);

    stage.RunFrames(1);  // the start-up decides, and tells the subscribers at once
    EXPECT_EQ(heard, std::vector<bool>{c.visible});
    EXPECT_EQ(Model()->tutorialVisible.GetValue(), c.visible);
    EXPECT_EQ(ShownEntry(), 1);
    if (!c.visible) {
      EXPECT_FALSE(Overlay()->ActiveSelf()) << "hidden at once, without a fade";
    }
    stage.RunFor(0.25);
    EXPECT_EQ(Overlay()->ActiveSelf(), c.visible);
    EXPECT_EQ(OverlayAlpha(), c.visible ? 1 : 0);
  }
}

TEST_F(TutorialOverlay, TheCloseButtonFadesItOutAndTheSettingsBringItBackInTheCurrentLanguage) {
  auto& stage = Stage();
  ASSERT_TRUE(stage.LoadScene("Main"));
  stage.RunFor(0.3);  // the curtain is gone, the overlay faded in, in Japanese
  EXPECT_TRUE(Engine::Headless::Find("Canvas/Stage/Tutorial/TextJa")->ActiveSelf());
  EXPECT_FALSE(Engine::Headless::Find("Canvas/Stage/Tutorial/TextEn")->ActiveSelf());

  ASSERT_TRUE(stage.Tap("Canvas/Stage/Tutorial/Close")) << stage.Error();
  EXPECT_FALSE(Model()->tutorialVisible.GetValue());
  stage.RunFor(0.25);
  EXPECT_FALSE(Overlay()->ActiveSelf());

  GameSettings::language = LanguageType::En;
  Model()->tutorialVisible.SetValue(true);  // "How to Play"
  stage.RunFor(0.25);
  EXPECT_TRUE(Overlay()->ActiveSelf());
  EXPECT_EQ(OverlayAlpha(), 1);
  EXPECT_TRUE(Engine::Headless::Find("Canvas/Stage/Tutorial/TextEn")->ActiveSelf());
  EXPECT_FALSE(Engine::Headless::Find("Canvas/Stage/Tutorial/TextJa")->ActiveSelf());
}

}  // namespace
