#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads/AdsStandIn.h"
#include "engine/ads/FullScreenAd.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/device/Device.h"
#include "engine/testing/Headless.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "karv/ads/AdsManager.h"
#include "karv/ads/AppOpenAdManager.h"
#include "karv/ads/InterstitialAdManager.h"
#include "karv/ads/RewardAdManager.h"
#include "karv/services/DisplayManager.h"
#include "karv/settings/GameSettings.h"
#include "karv/settings/PrefsManager.h"

using Engine::AdKind;
using Engine::AdsStandIn;
using namespace Karv;

namespace {

// The title scene's share of advertising: the managers on one object, the box manager for the
// notice, a display manager fitting the stage, and a hint button on the stage.
std::string SceneXml(bool withHintButton = true) {
  // The object names form the paths the tests look up, such as "Canvas/Stage/HintButton", so
  // renaming one here breaks them. Some managers carry different Android and iOS identifiers,
  // which lets a test see that the Android one was picked.
  return std::string(R"(<scene>
  <object name="Managers">
    <AlertBoxManager/>
    <AdsManager android-bottom-unit-id="unit-bottom" android-top-unit-id="unit-top" ios-top-unit-id="ios-top"/>
    <InterstitialAdManager android-ad-unit-id="unit-interstitial" ios-ad-unit-id="ios-interstitial"/>
    <RewardAdManager android-ad-unit-id="unit-reward"/>
    <AppOpenAdManager android-ad-unit-id="unit-open"/>
  </object>
  <object name="Canvas">
    <CanvasScaler mode="fit" reference="720,1280"/>
    <DisplayManager/>
    <object name="Stage" anchor="stretch">
      <CanvasGroup/>)") +
         (withHintButton ? R"(<object name="HintButton" size="120,120"><Image/><Button/></object>)" : "") + R"(
    </object>
  </object>
</scene>)";
}

// Holds one headless run at a time. SetUp() starts an English run without consent; tests that need
// another beginning call Start() or StartAccepted(), which throw that run away.
struct AdsManagers : ::testing::Test {
  std::unique_ptr<Engine::Headless> stage;
  // Not owned: Start() hands the device to Engine::Device and keeps this pointer to steer its
  // clock and network. The next Start() points it to a new device.
  Engine::RecordingDevice* device = nullptr;
  Engine::LogCapture log;

  void SetUp() override { Start("en"); }
  void TearDown() override { stage.reset(); }

  // A fresh run on a device of that language; `accepted`: consent stored by an earlier run;
  // `switches` sets the stand-in's switches once the fresh run has reset them.
  void Start(const std::string& language, bool accepted = false, bool withHintButton = true,
             const std::function<void()>& switches = nullptr) {
    // The old run is taken down first; assigning the new stage directly would build it while the
    // old one still exists.
    stage.reset();
    stage = std::make_unique<Engine::Headless>();
    auto recording = std::make_unique<Engine::RecordingDevice>();
    recording->language = language;
    // The pointer has to be taken before the move below empties `recording`. It is also set before
    // `switches` runs, so a switch may use `device`.
    device = recording.get();
    Engine::Device::Set(std::move(recording));
    if (switches) switches();
    // Stored before the scene loads, so that the managers find the consent when they start and the
    // notice stays away.
    if (accepted) PrefsManager::SavePolicyAccepted();
    ASSERT_TRUE(stage->LoadXml(SceneXml(withHintButton), "Title"));
    stage->RunFrames(2);
  }
  // Needs the notice on screen, that is, a run in a language that asks for consent and has none
  // stored. The frames after the tap let the loads start and be answered.
  void Accept() {
    ASSERT_TRUE(stage->Tap("Canvas/Stage/PolicyBox/Window/AcceptButton")) << stage->Error();
    stage->RunFrames(3);
  }
  // Consent given and every first load answered.
  void StartAccepted(const std::function<void()>& switches = nullptr) {
    Start("en", true, true, switches);
    stage->RunFrames(3);
  }
  static int Loads(AdKind kind) { return AdsStandIn::LoadCount(kind); }
  static RewardAdManager& Reward() { return *RewardAdManager::Instance(); }
  // Looks the button up on each call, so it stays right after a new Start(). The result is
  // dereferenced unchecked: use it only in scenes built with the hint button.
  static Engine::Button& HintButton() {
    return *Engine::Headless::Find("Canvas/Stage/HintButton")->GetComponent<Engine::Button>();
  }
  // Taps the close (or skip) button of the full-screen card on screen.
  void CloseCard(const std::string& button = "Close") {
    // The card's name is the root of its path, so the same helper closes every kind of full-screen
    // advertisement. Rewarded cards offer "Skip" before the countdown ends.
    Engine::SceneObject* card = AdsStandIn::ShownCard();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(stage->Tap(card->Name() + "/Card/" + button)) << stage->Error();
    stage->RunFrames(2);
  }
};

TEST_F(AdsManagers, NothingLoadsBeforeConsentUnlessNoneIsNeeded) {
  struct Case {
    std::string language;
    bool acceptedBefore;
    bool loadsAtOnce;
  };
  // English without stored consent waits for the notice, Japanese needs none, and English with
  // consent from an earlier run loads straight away.
  for (const Case& c : std::vector<Case>{{"en", false, false}, {"ja", false, true}, {"en", true, true}}) {
    SCOPED_TRACE(c.language + (c.acceptedBefore ? " accepted before" : ""));
    Start(c.language, c.acceptedBefore);
    stage->RunFor(1.0);
    EXPECT_EQ(GameSettings::language, c.language == "ja" ? LanguageType::Ja : LanguageType::En);
    EXPECT_EQ(Engine::Headless::Find("Canvas/Stage/PolicyBox") != nullptr, !c.loadsAtOnce)
        << "the notice is shown only when needed";
    // Two banner loads, because the top and the bottom banner are separate units.
    EXPECT_EQ(Loads(AdKind::Banner), c.loadsAtOnce ? 2 : 0);
    EXPECT_EQ(Loads(AdKind::Interstitial), c.loadsAtOnce ? 1 : 0);
    EXPECT_EQ(Loads(AdKind::Rewarded), c.loadsAtOnce ? 1 : 0);
    EXPECT_EQ(Loads(AdKind::AppOpen), 0) << "nothing starts the app-open advertisement";
  }
}

TEST_F(AdsManagers, AcceptingTheNoticeStartsLoadingWithTheAndroidIdentifiers) {
  // SetUp() has already started an English run without consent, so two seconds of running must not
  // bring a single load.
  stage->RunFor(2.0);
  EXPECT_EQ(Loads(AdKind::Banner) + Loads(AdKind::Interstitial) + Loads(AdKind::Rewarded), 0);
  Accept();
  EXPECT_TRUE(PrefsManager::IsPolicyAccepted());
  EXPECT_EQ(Loads(AdKind::Banner), 2);
  EXPECT_EQ(Loads(AdKind::Interstitial), 1);
  EXPECT_EQ(Loads(AdKind::Rewarded), 1);
  auto* ads = Engine::Headless::Find("Managers")->GetComponent<AdsManager>();
  EXPECT_EQ(ads->bottomUnitId, "unit-bottom");
  EXPECT_EQ(ads->topUnitId, "unit-top");
  EXPECT_EQ(InterstitialAdManager::Instance()->adUnitId, "unit-interstitial");
  EXPECT_EQ(Reward().adUnitId, "unit-reward");
  ASSERT_NE(Reward().RewardedAd(), nullptr);
  EXPECT_EQ(Reward().RewardedAd()->GetAdUnitId(), "unit-reward");
}

TEST_F(AdsManagers, BannersAreMadeOncePerRunAndTheStageShrinksBetweenThem) {
  auto* scaler = Engine::Headless::Find("Canvas")->GetComponent<Engine::CanvasScaler>();
  // Taken before any banner exists, to compare with the smaller scale afterwards.
  const float fullScale = scaler->ScaleFactor();
  EXPECT_EQ(AdsManager::Adh(), 0.0f);
  EXPECT_FALSE(AdsManager::BannerLoaded());
  Accept();
  ASSERT_TRUE(AdsManager::BannerLoaded());
  const float adh = AdsManager::Adh();
  EXPECT_GT(adh, 0.0f);
  EXPECT_EQ(DisplayManager::BannerHeight(), adh);
  EXPECT_LT(scaler->ScaleFactor(), fullScale);
  Engine::Rect bounds = Engine::Headless::Find("Canvas/Stage")->Rect().WorldBounds();
  // The stage must lie between the two banners, one banner height in from the bottom and from the
  // top; half a pixel is allowed for rounding.
  EXPECT_GE(bounds.y, adh - 0.5f);
  EXPECT_LE(bounds.YMax(), static_cast<float>(Engine::Screen::Height()) - adh + 0.5f);

  // A second start-up in the same run (the title scene shown again) makes no further banners.
  ASSERT_TRUE(stage->LoadXml(SceneXml(), "Title"));
  // The scene was loaded again on the same stage, not through Start(), so the counters go on:
  // banners stay at 2, while the new rewarded manager brings its loads from 1 to 2.
  stage->RunFor(1.0);
  EXPECT_EQ(Loads(AdKind::Banner), 2);
  EXPECT_EQ(AdsManager::Adh(), adh);
  EXPECT_EQ(Loads(AdKind::Rewarded), 2) << "the other advertisements do load again";
}

TEST_F(AdsManagers, FailedRewardedLoadsRetryEveryThreeSecondsAndGiveUpAfterTenInARow) {
  // Without a count as last argument the failure applies to every rewarded load of this run.
  StartAccepted(
      [] { AdsStandIn::SetLoadFailure(AdKind::Rewarded, Engine::LoadAdError::ERROR_CODE_NO_FILL, "No fill."); });
  ASSERT_EQ(Loads(AdKind::Rewarded), 1);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Rewarded ad load failed (error code No fill.)"));
  // 2.8 s stays short of the 3 s wait; the 0.3 s that follow bring it to 3.1 s, just past the
  // first retry.
  stage->RunFor(2.8);
  EXPECT_EQ(Loads(AdKind::Rewarded), 1) << "the wait is 3 s";
  stage->RunFor(0.3);
  EXPECT_EQ(Loads(AdKind::Rewarded), 2);
  EXPECT_EQ(Reward().RetryCount(), 1);
  // Load 2 has been made, so eight more waits of 3 s, about 24 s, lead to load 10. The rest of the
  // minute would reveal an eleventh.
  stage->RunFor(60);
  EXPECT_EQ(Loads(AdKind::Rewarded), 10) << "ten failed loads in a row: the first and nine retries";
  EXPECT_EQ(Reward().RetryCount(), RewardAdManager::MAX_RETRY_COUNT);
  EXPECT_FALSE(RewardAdManager::IsLoaded());
  EXPECT_FALSE(Reward().Waiting()) << "given up: no wait is left running";
  // A request after giving up does nothing, for the rest of the run.
  Reward().RequestReward();
  stage->RunFor(10);
  EXPECT_EQ(Loads(AdKind::Rewarded), 10) << "the eleventh is never attempted";
}

TEST_F(AdsManagers, ASuccessfulLoadResetsTheRetryCount) {
  StartAccepted(
      [] { AdsStandIn::SetLoadFailure(AdKind::Rewarded, Engine::LoadAdError::ERROR_CODE_NO_FILL, "No fill.", 6); });
  // Five waits of 3 s give loads 2 to 6 at about 3, 6, 9, 12 and 15 s, with 1 s to spare. All six
  // fail, and the retry count is 5, as the first load is not a retry.
  stage->RunFor(3.0 * 5 + 1);
  EXPECT_EQ(Loads(AdKind::Rewarded), 6);
  EXPECT_EQ(Reward().RetryCount(), 5);
  // The sixth and last failure is used up, so the retry due at about 18 s succeeds and sets the
  // count back to 0.
  stage->RunFor(3.1);
  EXPECT_EQ(Loads(AdKind::Rewarded), 7);
  EXPECT_TRUE(RewardAdManager::IsLoaded());
  EXPECT_EQ(Reward().RetryCount(), 0);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Rewarded ad loaded"));

  // Ten more failures in a row are needed to give up again.
  AdsStandIn::SetLoadFailure(AdKind::Rewarded, Engine::LoadAdError::ERROR_CODE_NO_FILL, "No fill.", 9);
  // This request is the first of nine failing loads; eight retries fail too and the ninth
  // succeeds, which makes 10 loads on top of the 7. Had the five earlier retries still counted,
  // the manager would have given up before that.
  Reward().RequestReward();
  stage->RunFor(60);
  EXPECT_EQ(Loads(AdKind::Rewarded), 7 + 10);
  EXPECT_TRUE(RewardAdManager::IsLoaded());
}

TEST_F(AdsManagers, WithoutNetworkTheRetryWaitsAndDoesNotCount) {
  // The network is switched off before the scene loads, so the very first load already runs
  // without it.
  StartAccepted([this] { device->networkReachable = false; });
  EXPECT_EQ(Loads(AdKind::Rewarded), 1);
  // A minute would be enough to use up all the retries if waiting offline counted; here the
  // manager only keeps waiting.
  stage->RunFor(60);
  EXPECT_EQ(Loads(AdKind::Rewarded), 1) << "no retry while the network is away";
  EXPECT_EQ(Reward().RetryCount(), 0);
  EXPECT_TRUE(Reward().Waiting());
  device->networkReachable = true;
  // One wait of 3 s, with a little margin, is enough for the retry to go out once the network is
  // back.
  stage->RunFor(3.1);
  EXPECT_EQ(Loads(AdKind::Rewarded), 2);
  stage->RunFrames(3);
  EXPECT_TRUE(RewardAdManager::IsLoaded());
}

TEST_F(AdsManagers, ClosingTheRewardedAdRunsTheCloseCallbackBeforeTheNextLoad) {
  StartAccepted([] { AdsStandIn::SetRewardCountdown(0.5); });
  ASSERT_TRUE(RewardAdManager::IsLoaded());
  int rewarded = 0;
  std::vector<int> loadsSeenByClose;
  // The close callback notes how many loads had been made when it ran. The single entry 1 proves
  // both that it ran once and that the next load had not been asked for yet.
  RewardAdManager::Show([&] { ++rewarded; }, [&] { loadsSeenByClose.push_back(Loads(AdKind::Rewarded)); });
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Rewarded ad show"));
  // 0.7 s passes the countdown of 0.5 s, so the reward is earned before the card is closed.
  stage->RunFor(0.7);
  EXPECT_EQ(rewarded, 1);
  CloseCard();
  ASSERT_EQ(loadsSeenByClose, std::vector<int>{1});
  EXPECT_EQ(Loads(AdKind::Rewarded), 2) << "the next one is asked for at once";
  stage->RunFrames(2);
  EXPECT_TRUE(RewardAdManager::IsLoaded());
}

TEST_F(AdsManagers, SkippingTheRewardedAdEarnsNothingButStillCloses) {
  StartAccepted([] { AdsStandIn::SetRewardCountdown(5); });
  int rewarded = 0, closed = 0;
  RewardAdManager::Show([&] { ++rewarded; }, [&] { ++closed; });
  // One second into a countdown of 5 s the card can still only be skipped.
  stage->RunFor(1);
  CloseCard("Skip");
  EXPECT_EQ(rewarded, 0);
  EXPECT_EQ(closed, 1);
}

TEST_F(AdsManagers, ShowWithoutALoadedAdRunsNeitherCallback) {
  // The delay of 30 s keeps the advertisement unloaded for the whole test.
  StartAccepted([] { AdsStandIn::SetLoadDelay(AdKind::Rewarded, 30); });
  ASSERT_FALSE(RewardAdManager::IsLoaded());
  int calls = 0;
  RewardAdManager::Show([&] { ++calls; }, [&] { ++calls; });
  stage->RunFor(1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(AdsStandIn::ShowCount(AdKind::Rewarded), 0);
  EXPECT_EQ(AdsStandIn::ShownCard(), nullptr);
}

TEST_F(AdsManagers, AFailedShowIsLoggedWithItsCodeAndTheNextAdLoads) {
  // The last argument limits the failure to one show. Neither callback may run then, since nothing
  // was watched or closed, but the advertisement is used up and a second load must follow.
  StartAccepted(
      [] { AdsStandIn::SetShowFailure(AdKind::Rewarded, Engine::AdError::ERROR_CODE_ANOTHER_AD_SHOWING, "busy", 1); });
  int calls = 0;
  RewardAdManager::Show([&] { ++calls; }, [&] { ++calls; });
  stage->RunFrames(3);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Rewarded ad failed to show (error code 6)")) << log.Dump();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Loads(AdKind::Rewarded), 2);
  stage->RunFrames(2);
  EXPECT_TRUE(RewardAdManager::IsLoaded());
}

TEST_F(AdsManagers, TheHintButtonIsUsableOnlyWhileARewardedAdIsReady) {
  StartAccepted([] { AdsStandIn::SetLoadDelay(AdKind::Rewarded, 5); });
  // The test disables the button itself, passing on the loaded state as a caller would; the
  // enabling further down comes from the load.
  RewardAdManager::SetHintButtonInteractive(RewardAdManager::IsLoaded());
  EXPECT_FALSE(HintButton().Interactable());
  EXPECT_EQ(HintButton().disabledColor, (Engine::Color{0, 0, 0, 0})) << "invisible while disabled";
  EXPECT_EQ(HintButton().CurrentTint().a, 0.0f);
  int clicks = 0;
  HintButton().AddListener([&] { ++clicks; });
  (void)stage->Tap("Canvas/Stage/HintButton");
  EXPECT_EQ(clicks, 0);

  // Runs past the load delay of 5 s. Nothing here calls SetHintButtonInteractive() again, so the
  // button can only have been enabled by the load.
  stage->RunFor(5.1);
  ASSERT_TRUE(RewardAdManager::IsLoaded());
  EXPECT_TRUE(HintButton().Interactable()) << "a successful load enables the button";
  // Enabling also puts back the half-transparent grey, which replaces the fully transparent colour
  // set while no advertisement was ready.
  EXPECT_EQ(HintButton().disabledColor, (Engine::Color{200 / 255.f, 200 / 255.f, 200 / 255.f, 128 / 255.f}));
  EXPECT_EQ(HintButton().normalColor, (Engine::Color{1, 1, 1, 1})) << "the other tints are left";
  ASSERT_TRUE(stage->Tap("Canvas/Stage/HintButton")) << stage->Error();
  EXPECT_EQ(clicks, 1);
}

TEST_F(AdsManagers, ASceneWithoutAHintButtonIsLeftAlone) {
  // The last argument leaves the hint button out of the scene. Both the successful load, which
  // would enable the button, and the direct call below must cope without it and log no error.
  Start("en", true, false);
  stage->RunFrames(3);
  EXPECT_TRUE(RewardAdManager::IsLoaded());
  RewardAdManager::SetHintButtonInteractive(false);
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << log.Dump();
}

TEST_F(AdsManagers, TheInterstitialIsShownAtMostOncePerLoad) {
  StartAccepted([] { AdsStandIn::SetLoadDelay(AdKind::Interstitial, 2); });
  // Asked for before the 2 s load delay is over. The request is dropped, not kept: the later load
  // alone shows nothing, and a second Show() is needed.
  InterstitialAdManager::Show();
  stage->RunFrames(2);
  EXPECT_EQ(AdsStandIn::ShowCount(AdKind::Interstitial), 0) << "not loaded yet: skipped";
  stage->RunFor(2.1);
  InterstitialAdManager::Show();
  stage->RunFrames(2);
  EXPECT_EQ(AdsStandIn::ShowCount(AdKind::Interstitial), 1);
  CloseCard();
  // Unlike the rewarded advertisement, closing this one asks for no replacement, so the third
  // Show() finds nothing and the load count stays at 1.
  InterstitialAdManager::Show();
  stage->RunFrames(2);
  EXPECT_EQ(AdsStandIn::ShowCount(AdKind::Interstitial), 1) << "a shown one is not shown again";
  EXPECT_EQ(Loads(AdKind::Interstitial), 1) << "and not replaced until loading runs again";
}

TEST_F(AdsManagers, AFailedInterstitialLoadIsLoggedAndSkipped) {
  StartAccepted([] {
    AdsStandIn::SetLoadFailure(AdKind::Interstitial, Engine::LoadAdError::ERROR_CODE_NETWORK_ERROR, "Network error.");
  });
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Interstitial ad load failed (error code Network error.)"));
  InterstitialAdManager::Show();
  stage->RunFrames(2);
  EXPECT_EQ(AdsStandIn::ShownCard(), nullptr);
  // Ten seconds would hold three of the rewarded manager's 3 s retries, so a retry here would show
  // up in the count.
  stage->RunFor(10);
  EXPECT_EQ(Loads(AdKind::Interstitial), 1) << "the interstitial is not retried";
}

TEST_F(AdsManagers, AppOpenAdsAreShownOnlyWhileFreshAndNeverTwiceAtOnce) {
  StartAccepted();
  auto& open = *AppOpenAdManager::Instance();
  // Called by hand because starting the scene does not load this kind of advertisement.
  open.StartLoading();
  stage->RunFrames(3);
  EXPECT_EQ(open.adUnitId, "unit-open");
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "App Open Ad Loaded"));
  struct Case {
    std::chrono::minutes age;
    bool available;
  };
  // Ages are set by moving the device's clock, not by running frames. The limit is exclusive: at
  // 239 minutes the advertisement is still fresh, at 240, four hours, it is already stale.
  const auto loadedAt = device->now;
  for (const Case& c : std::vector<Case>{{std::chrono::minutes(0), true},
                                         {std::chrono::minutes(239), true},
                                         {std::chrono::minutes(240), false},
                                         {std::chrono::minutes(600), false}}) {
    device->now = loadedAt + c.age;
    EXPECT_EQ(open.IsAdAvailable(), c.available) << c.age.count() << " min";
  }
  device->now = loadedAt + std::chrono::minutes(240);
  open.ShowAdIfAvailable();
  stage->RunFrames(2);
  EXPECT_EQ(AdsStandIn::ShowCount(AdKind::AppOpen), 0) << "a stale one is not shown";

  // Turning the clock back makes the same advertisement fresh again, which shows that the refused
  // show did not use it up.
  device->now = loadedAt;
  open.ShowAdIfAvailable();
  stage->RunFrames(2);
  EXPECT_TRUE(open.IsShowingAd());
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "Showing App Open Ad"));
  // A second request while the card is open must be ignored, so the show count stays at 1.
  open.ShowAdIfAvailable();
  EXPECT_EQ(AdsStandIn::ShowCount(AdKind::AppOpen), 1);
  CloseCard();
  EXPECT_FALSE(open.IsShowingAd());
  EXPECT_EQ(Loads(AdKind::AppOpen), 2) << "the next one loads after a close";
}

TEST_F(AdsManagers, AFailedAppOpenLoadIsLogged) {
  // The failure has to be set before StartLoading(), which makes the only app-open load of this
  // run.
  StartAccepted(
      [] { AdsStandIn::SetLoadFailure(AdKind::AppOpen, Engine::LoadAdError::ERROR_CODE_NO_FILL, "No fill."); });
  AppOpenAdManager::Instance()->StartLoading();
  stage->RunFrames(3);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Failed to load app open ad: No fill."));
  EXPECT_FALSE(AppOpenAdManager::Instance()->IsAdAvailable());
}

TEST_F(AdsManagers, AnswersArrivingAfterTheManagersAreGoneAreDropped) {
  StartAccepted([] {
    AdsStandIn::SetLoadDelay(AdKind::Rewarded, 1);
    AdsStandIn::SetLoadDelay(AdKind::Interstitial, 1);
  });
  // The managers go while both answers, due after 1 s, are still on their way. Running for 2 s
  // delivers them with no manager left, and they must neither crash nor mark anything as loaded.
  Engine::Headless::Find("Managers")->Destroy();
  stage->RunFor(2);
  EXPECT_FALSE(RewardAdManager::IsLoaded());
  EXPECT_EQ(RewardAdManager::RecordedInstance(), nullptr);
}

TEST_F(AdsManagers, TheTrackingDeniedMessageStartsLoadingWhenClosed) {
  struct Case {
    std::string language, button, firstLine;
  };
  for (const Case& c : std::vector<Case>{{"en", "OK", "Tracking is not allowed."},
                                         {"ja", "閉じる", "最適な広告設定が許可されていません。"}}) {
    SCOPED_TRACE(c.language);
    // Starts a new run for each language with consent stored, so the first loads are done before
    // the message opens.
    Start(c.language, true);
    stage->RunFrames(3);
    // Counts from before the message; the checks below compare with these, not with fixed numbers.
    const int banners = Loads(AdKind::Banner), rewarded = Loads(AdKind::Rewarded);
    auto* ads = Engine::Headless::Find("Managers")->GetComponent<AdsManager>();
    ads->ShowAttDeniedMessage();
    stage->RunFor(1);
    auto* text = Engine::Headless::Find("Canvas/Stage/MessageAlertBox/Window/Text")->GetComponent<Engine::Text>();
    auto* label =
        Engine::Headless::Find("Canvas/Stage/MessageAlertBox/Window/Button/Text")->GetComponent<Engine::Text>();
    // rfind() with position 0 can match only at the very start, so this checks that the text
    // begins with the expected line.
    EXPECT_EQ(text->GetText().rfind(c.firstLine, 0), 0u) << text->GetText();
    EXPECT_EQ(label->GetText(), c.button);
    EXPECT_EQ(Loads(AdKind::Rewarded), rewarded) << "nothing loads while the message is open";
    ASSERT_TRUE(stage->Tap("Canvas/Stage/MessageAlertBox/Window/Button")) << stage->Error();
    stage->RunFor(1);
    // Closing the message runs loading again: one more rewarded load, but no new banners, as those
    // are made once per run.
    EXPECT_EQ(Loads(AdKind::Rewarded), rewarded + 1);
    EXPECT_EQ(Loads(AdKind::Banner), banners) << "the banners of the run stay";
  }
}

}  // namespace
