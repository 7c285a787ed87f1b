// The hint window played on the test room's full room scene through taps: the hint button in the top
// bar, the rewarded card that pays for each new entry, the entry reopened freely until progress
// moves, what a refused or missing advertisement leaves, the skip-ad setting, and a damaged hint
// asset.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/ads/AdsStandIn.h"
#include "engine/ads/FullScreenAd.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Headless.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "karv/ads/RewardAdManager.h"
#include "karv/hints/MobHint.h"
#include "karv/state/RoomModel.h"
#include "karv/settings/GameSettings.h"
#include "karv/settings/KarvSettingManager.h"
#include "karv/settings/LanguageUtils.h"
#include "tests/karv/testroom/TestRoom.h"
#include "tests/karv/testroom/TestRoomItems.h"

using Engine::AdKind;
using Engine::AdsStandIn;
using Engine::Headless;

namespace {

constexpr const char* STAGE = "Canvas/Stage/";
constexpr const char* DIALOG = "Canvas/Stage/DialogBox";
constexpr const char* ALERT = "Canvas/Stage/MessageAlertBox";
constexpr const char* WINDOW = "Canvas/Stage/Hint";

struct HintScenario : ::testing::Test {
  std::string previousAssets = Engine::Assets::Root();
  std::unique_ptr<Headless> stage;
  Engine::LogCapture log;

  void TearDown() override {
    stage.reset();
    Engine::Assets::SetRoot(previousAssets);
  }

  // A fresh run entering the room from the loading screen with these hints, the tutorial closed;
  // `adReady`: the title screen's start-up has loaded a rewarded advertisement. Switches set before
  // (the settings record) are kept.
  void Enter(bool adReady, Karv::LanguageType language = Karv::LanguageType::En,
             const Karv::TextAsset* hints = nullptr) {
    std::optional<Karv::KarvSettings> settings;
    if (Karv::KarvSettingManager::GetSettings().skipAdMode) settings = Karv::KarvSettingManager::GetSettings();
    stage.reset();
    stage = std::make_unique<Headless>();
    if (settings) Karv::KarvSettingManager::SetSettings(*settings);
    Engine::Assets::SetRoot(TestRoom::JoinedAssetFolder());
    Engine::Scene* managers = TestRoom::LoadItemManagers(hints ? *hints : Karv::TextAsset::Load(TestRoom::HINTS_ASSET));
    Engine::SceneManager::DontDestroyOnLoad(managers->Roots().front().get());
    Karv::GameSettings::language = language;
    Karv::GameSettings::load = false;
    AdsStandIn::SetRewardCountdown(1);
    ASSERT_TRUE(stage->LoadScene("Loading"));
    for (int frame = 0; frame < 120 && Engine::SceneManager::ActiveSceneName() != "Main"; ++frame) stage->RunFrames(1);
    ASSERT_EQ(Engine::SceneManager::ActiveSceneName(), "Main");
    stage->RunFor(0.3);
    if (Shown("Canvas/Stage/Tutorial")) Tap("Tutorial/Close");
    stage->RunFor(0.3);
    if (adReady) {
      ASSERT_NE(Karv::RewardAdManager::Instance(), nullptr) << "the manager set holds the rewarded advertisement";
      Karv::RewardAdManager::Instance()->StartLoading();
      stage->RunFrames(3);
      ASSERT_TRUE(Karv::RewardAdManager::IsLoaded());
    }
  }

  void Tap(const std::string& path) {
    ASSERT_TRUE(stage->Tap(STAGE + path)) << path << ": " << stage->Error();
    stage->RunFor(0.3);  // any box's fade
  }
  void TapHintButton() { Tap("TopBar/HintButtonPlace/HintButton"); }
  // Watches the rewarded card to its end (or skips it) and closes it.
  void WatchCard(bool toTheEnd = true) {
    ASSERT_NE(AdsStandIn::ShownCard(), nullptr) << "a rewarded card is on screen";
    if (toTheEnd) stage->RunFor(AdsStandIn::RewardCountdown() + 0.1);
    Engine::SceneObject* card = AdsStandIn::ShownCard();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(stage->Tap(card->Name() + "/Card/" + (toTheEnd ? "Close" : "Skip"))) << stage->Error();
    stage->RunFrames(2);
  }
  // Taps the hint button, says yes and watches the card.
  void BuyHint() {
    TapHintButton();
    ASSERT_TRUE(Shown(DIALOG));
    EXPECT_EQ(
        Text(std::string(DIALOG) + "/Window/Text"),
        Karv::LanguageUtils::Select("広告を見てヒントを表示しますか？", "Do you want to see a hint by watching ads?"));
    Tap("DialogBox/Window/Mob/Choice1");
    WatchCard();
  }
  void CloseWindow() { Tap("Hint/Window/HintContent/CloseButton"); }

  static bool Shown(const std::string& path) {
    Engine::SceneObject* object = Headless::Find(path);
    return object && object->ActiveInHierarchy();
  }
  static std::string Text(const std::string& path) {
    Engine::SceneObject* object = Headless::Find(path);
    auto* text = object ? object->GetComponentInChildren<Engine::Text>(true) : nullptr;
    return text ? text->GetText() : "?";
  }
  static std::string Body() {
    return Text(std::string(WINDOW) + "/Window/HintContent/ScrollView/Viewport/Content/Hint");
  }
  static bool PictureShown(const std::string& flag) {
    return Shown(std::string(WINDOW) + "/Window/HintContent/ScrollView/Viewport/Content/HintPicturesContainer/" + flag);
  }
  static Karv::Hint& Window() { return *Headless::Find(WINDOW)->GetComponent<Karv::MobHint>(); }
  static Engine::Button& HintButton() {
    return *Headless::Find("Canvas/Stage/TopBar/HintButtonPlace/HintButton")->GetComponent<Engine::Button>();
  }
};

}  // namespace

TEST_F(HintScenario, EachNewEntryIsPaidForOnceAndReopensFreelyUntilTheProgressMoves) {
  Enter(true);
  EXPECT_TRUE(HintButton().Interactable());
  Engine::Time::SetTargetFrameRate(30);
  EXPECT_FALSE(Shown(WINDOW));

  BuyHint();
  ASSERT_TRUE(Shown(WINDOW));
  EXPECT_EQ(Text(std::string(WINDOW) + "/Window/HintContent/Title"), "Hint");
  EXPECT_EQ(Body(), "<size=20><b>The box</b></size>\nLook at the box on the left of the room.\nA tap opens its lid.");
  EXPECT_TRUE(PictureShown("BoxOpened")) << "an entry without an image attribute shows its picture";
  EXPECT_EQ(Window().CurrentIndex(), 0);
  EXPECT_EQ(Engine::Time::TargetFrameRate(), 60);
  CloseWindow();
  EXPECT_FALSE(Shown(WINDOW));
  EXPECT_EQ(Engine::Time::TargetFrameRate(), 30);

  // The same entry again: no dialog, no card.
  int shows = AdsStandIn::ShowCount(AdKind::Rewarded);
  TapHintButton();
  EXPECT_FALSE(Shown(DIALOG));
  EXPECT_TRUE(Shown(WINDOW));
  EXPECT_EQ(AdsStandIn::ShowCount(AdKind::Rewarded), shows);
  CloseWindow();

  // Opening the box moves the progress on: the next entry (the dial's is skipped, the dial being at
  // its first value) is paid for again.
  Tap("RoomView/Front/Box");
  ASSERT_TRUE(TestRoom::LoadedModel()->GetFlag(TestRoom::Flags::BoxOpened));
  BuyHint();
  EXPECT_EQ(AdsStandIn::ShowCount(AdKind::Rewarded), shows + 1);
  EXPECT_EQ(Window().CurrentIndex(), 2);
  const std::string start = "<size=20><b>Inside the box</b></size>\nA small key lies in the opened box.\nTap the key";
  EXPECT_EQ(Body().substr(0, start.size()), start) << "the body's indented lines are trimmed";
  EXPECT_TRUE(PictureShown("GetItemKey"));
  EXPECT_FALSE(PictureShown("BoxOpened"));
}

TEST_F(HintScenario, ALongEntryPulsesItsLastButtonUntilThePlayerReadsOn) {
  Enter(true, Karv::LanguageType::Ja);
  const std::string last = std::string(WINDOW) + "/Window/HintContent/LastButton";
  // A short entry: the button never shows.
  BuyHint();
  stage->RunFor(0.5);
  EXPECT_FALSE(Shown(last));
  CloseWindow();

  Tap("RoomView/Front/Box");
  BuyHint();
  stage->RunFrames(2);
  ASSERT_TRUE(Window().IsScrollable()) << "the key's entry is longer than the window";
  EXPECT_TRUE(Shown(last));
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "ShowLastButton"));
  Tap("Hint/Window/HintContent/LastButton");
  EXPECT_FALSE(Shown(last));
  auto* scroll =
      Headless::Find(std::string(WINDOW) + "/Window/HintContent/ScrollView")->GetComponent<Engine::ScrollView>();
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 0) << "at the end of the entry";

  // It does not come back for this entry, even from the top.
  scroll->SetVerticalNormalizedPosition(1);
  stage->RunFor(0.5);
  EXPECT_FALSE(Shown(last));
  CloseWindow();
  TapHintButton();
  stage->RunFor(0.5);
  EXPECT_FALSE(Shown(last));
}

TEST_F(HintScenario, ARefusedSkippedOrMissingAdvertisementShowsNothingMore) {
  struct Case {
    const char* what;
    bool adReady;
    bool sayYes;
    bool watchToTheEnd;
  } cases[] = {{"the player says no", true, false, false},
               {"the player skips the card", true, true, false},
               {"no advertisement is loaded", false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Enter(c.adReady);
    if (!c.adReady) {
      // The button is disabled and invisible until an advertisement loads; one that loaded and was
      // used leaves it usable while the next one is still on its way.
      EXPECT_FALSE(HintButton().Interactable());
      EXPECT_EQ(HintButton().disabledColor.a, 0.0f);
      HintButton().SetInteractable(true);
    }
    TapHintButton();
    if (!c.adReady) {
      EXPECT_FALSE(Shown(DIALOG));
      ASSERT_TRUE(Shown(ALERT));
      EXPECT_EQ(
          Text(std::string(ALERT) + "/Window/Text"),
          "The hint is currently unavailable as we are not yet ready to ads.\nPlease check your network settings.");
      Tap("MessageAlertBox/Window/Button");
    } else {
      ASSERT_TRUE(Shown(DIALOG));
      Tap(c.sayYes ? "DialogBox/Window/Mob/Choice1" : "DialogBox/Window/Mob/Choice2");
      if (c.sayYes) WatchCard(c.watchToTheEnd);
    }
    EXPECT_FALSE(Shown(DIALOG));
    EXPECT_FALSE(Shown(WINDOW));
    EXPECT_EQ(Window().CurrentIndex(), -1);
    if (c.adReady) {
      stage->RunFrames(3);  // the next advertisement, after a used one
      TapHintButton();
      EXPECT_TRUE(Shown(DIALOG)) << "the next tap asks again";
    }
  }
}

TEST_F(HintScenario, SkipAdModeKeepsTheButtonUsableWithoutAnAdAndShowsEveryEntryAtOnce) {
  Karv::KarvSettings settings;
  settings.skipAdMode = true;
  Karv::KarvSettingManager::SetSettings(settings);
  Enter(false);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "!!! AD SKIP MODE !!!"));
  ASSERT_FALSE(Karv::RewardAdManager::IsLoaded());
  EXPECT_TRUE(HintButton().Interactable()) << "skip mode promises hints without advertisements";

  TapHintButton();
  EXPECT_FALSE(Shown(DIALOG));
  EXPECT_FALSE(Shown(ALERT));
  ASSERT_TRUE(Shown(WINDOW));
  EXPECT_EQ(Window().CurrentIndex(), 0);
  CloseWindow();

  Tap("RoomView/Front/Box");
  TapHintButton();
  EXPECT_FALSE(Shown(DIALOG));
  ASSERT_TRUE(Shown(WINDOW));
  EXPECT_EQ(Window().CurrentIndex(), 2);
  EXPECT_EQ(AdsStandIn::ShowCount(AdKind::Rewarded), 0);
}

TEST_F(HintScenario, ADamagedHintAssetIsReportedAndKeepsTheEntriesBeforeTheDamage) {
  const Karv::TextAsset damaged = Karv::TextAsset::FromText("texts/damaged-hints.xml", R"(<hints>
  <hint name="BoxOpened"><title><en>The box</en></title><content><en>Open the box.</en></content></hint>
  <hint name="GetItemKey"><title><en>The key</en></title><content><en>Take the)");
  Karv::KarvSettings settings;
  settings.skipAdMode = true;  // so that no advertisement is needed
  Karv::KarvSettingManager::SetSettings(settings);
  Enter(false, Karv::LanguageType::En, &damaged);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "texts/damaged-hints.xml:3: the text asset is not well-formed XML"))
      << log.Dump();

  TapHintButton();
  ASSERT_TRUE(Shown(WINDOW));
  EXPECT_EQ(Body(), "<size=20><b>The box</b></size>\nOpen the box.");
  CloseWindow();

  // Past the entries that survived, the button shows nothing and asks for nothing.
  Tap("RoomView/Front/Box");
  TapHintButton();
  EXPECT_FALSE(Shown(WINDOW));
  EXPECT_FALSE(Shown(DIALOG));
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "no hint entry applies to the room's state"));
}
