#include <gtest/gtest.h>

#include <optional>

#include "engine/ads/AdsStandIn.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/FullScreenAd.h"
#include "engine/ads/HouseCards.h"
#include "engine/ads/MobileAds.h"
#include "engine/ads/Review.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ads/AdsFixture.h"

using namespace Engine;

namespace {

struct Ads : AdsFixture {
  // A missing object or text gives a marker such as "<missing Card/Title>", so a wrong path shows
  // up in the failed comparison instead of crashing.
  static std::string TextAt(SceneObject* root, const std::string& path) {
    SceneObject* o = root ? root->Find(path) : nullptr;
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->GetText() : "<missing " + path + ">";
  }
  // A tap through the real input path, at the middle of the object: only what is on top and takes
  // input there can receive it.
  static void Tap(SceneObject* root, const std::string& path) {
    SceneObject* o = root ? root->Find(path) : nullptr;
    // A fatal failure leaves only this helper; the calling test goes on.
    ASSERT_NE(o, nullptr) << path;
    Vector2 at = o->Rect().WorldBounds().Center();
    Input::PointerDown(at);
    EXPECT_EQ(Input::PointerUp(at), o) << path << " did not take the tap";
  }
};

// What a load of any full-screen kind hands back to the game.
struct LoadResult {
  // Tells a load still on its way from one answered without an advertisement; in both, ad is null.
  bool done = false;
  // Held as the common base so that one test body can serve all three kinds. Show belongs to the
  // derived classes, so tests cast back to the kind they loaded.
  std::shared_ptr<FullScreenAd> ad;
  std::optional<LoadAdError> error;
};

// The callback writes to out by reference, so out must live until the load has completed or been
// dropped.
void LoadKind(AdKind kind, const std::string& unit, LoadResult& out) {
  // Generic because each kind hands over its own pointer type; the assignment below converts it to
  // the base.
  auto keep = [&out](auto ad, const std::optional<LoadAdError>& error) {
    out.done = true;
    out.ad = ad;
    out.error = error;
  };
  switch (kind) {
    case AdKind::Interstitial: InterstitialAd::Load(unit, AdRequest(), keep); break;
    case AdKind::Rewarded: RewardedAd::Load(unit, AdRequest(), keep); break;
    case AdKind::AppOpen: AppOpenAd::Load(unit, AdRequest(), keep); break;
    // Banners load through a BannerView, so nothing is started here and out stays untouched.
    case AdKind::Banner: break;
  }
}

TEST_F(Ads, InitialisationCompletesOnALaterFrameAfterItsDelay) {
  AdsStandIn::SetInitializeDelay(0.5);
  int calls = 0;
  MobileAds::Initialize([&](const InitializationStatus& status) {
    ++calls;
    EXPECT_TRUE(status.IsReady());
  });
  // A second call while the first is still pending: both callbacks must be answered, which makes
  // the count 2 below.
  MobileAds::Initialize([&](const InitializationStatus&) { ++calls; });
  EXPECT_EQ(calls, 0) << "never during the call";
  RunFor(0.4);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(MobileAds::IsInitialized());
  // 0.4 s and 0.2 s make 0.6 s, past the delay of 0.5 s.
  RunFor(0.2);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(MobileAds::IsInitialized());
}

TEST_F(Ads, AdaptiveBannerHeightsFollowTheScreenWidthAndDensity) {
  // Widths and sizes are in dp, and pixels are dp times the density. A 720 pixel screen still
  // gives 360 dp, so its own density is 2, and a height of 56 dp makes 112 pixels; the tablet's
  // 1536 pixels at density 2 are 768 dp.
  struct Case {
    int screenWidth;
    float density;  // 0: from the screen
    int width;
    AdSize size;
    float pixels;
  } cases[] = {
      {1080, 0, AdSize::FULL_WIDTH, {360, 56}, 168},  // a 3x phone: 56 dp of 3 pixels
      {720, 0, AdSize::FULL_WIDTH, {360, 56}, 112},
      {1536, 2, AdSize::FULL_WIDTH, {768, 90}, 180},  // a tablet: kept at 90 dp
      {1080, 3, 300, {300, 50}, 150},                 // never below 50 dp
  };
  for (const Case& c : cases) {
    // Size and density must be set before the size is asked for, as the answer is worked out from
    // both.
    Screen::SetSize(c.screenWidth, 2000);
    AdsStandIn::SetScreenDensity(c.density);
    AdSize size = AdSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(c.width);
    EXPECT_EQ(size, c.size) << c.screenWidth << " " << c.density << " " << c.width;
    BannerView banner("unit", size, AdPosition::Top);
    EXPECT_FLOAT_EQ(banner.GetHeightInPixels(), c.pixels) << "known before it loads";
  }
}

TEST_F(Ads, ALoadedBannerShowsItsStripAtItsEdgeUntilHiddenOrDestroyed) {
  auto size = AdSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FULL_WIDTH);
  BannerView top("top-unit", size, AdPosition::Top);
  BannerView bottom("bottom-unit", size, AdPosition::Bottom);
  int loaded = 0;
  // The handlers are attached before the loads start, so that no event can be missed.
  top.OnBannerAdLoaded += [&] { ++loaded; };
  bottom.OnBannerAdLoaded += [&] { ++loaded; };
  top.LoadAd(AdRequest());
  bottom.LoadAd(AdRequest());
  EXPECT_EQ(loaded, 0);
  Frame();
  EXPECT_EQ(loaded, 2);
  EXPECT_EQ(AdsStandIn::LoadCount(AdKind::Banner), 2);

  SceneObject* strip = World::OverlayScene()->Find("HouseBannerTop");
  ASSERT_NE(strip, nullptr);
  EXPECT_TRUE(strip->ActiveInHierarchy());
  Rect r = strip->Rect().WorldBounds();
  // World y grows upwards: the top strip ends at the screen's height of 2340, and the bottom one
  // starts at 0.
  EXPECT_FLOAT_EQ(r.YMax(), 2340);
  EXPECT_FLOAT_EQ(r.height, 168);
  EXPECT_FLOAT_EQ(r.width, 1080);
  Rect b = World::OverlayScene()->Find("HouseBannerBottom")->Rect().WorldBounds();
  EXPECT_FLOAT_EQ(b.y, 0);
  EXPECT_FLOAT_EQ(b.height, 168);
  EXPECT_EQ(TextAt(strip, "Text"), "Advertisement");
  // No frame runs between the change and the check, so a strip already on screen must take its new
  // text during the call.
  AdsStandIn::SetLanguage("ja_JP");
  EXPECT_EQ(TextAt(strip, "Text"), "広告");

  // A resized window: the strip keeps to the height the game reads.
  Screen::SetSize(720, 1280);
  Frame();
  EXPECT_FLOAT_EQ(top.GetHeightInPixels(), 112);
  EXPECT_FLOAT_EQ(strip->Rect().WorldBounds().height, 112);
  EXPECT_FLOAT_EQ(strip->Rect().WorldBounds().YMax(), 1280);

  top.Hide();
  // Hiding only switches the strip off; the object stays, so the pointer still serves here. Once
  // the banner is destroyed and a frame has run, it must not be used again.
  EXPECT_FALSE(top.IsShowing());
  EXPECT_FALSE(strip->ActiveSelf());
  top.Show();
  EXPECT_TRUE(top.IsShowing());
  top.Destroy();
  Frame();
  EXPECT_EQ(World::OverlayScene()->Find("HouseBannerTop"), nullptr);
  EXPECT_TRUE(bottom.IsShowing());
}

TEST_F(Ads, ABannerLoadFailureReachesTheGameWithItsCodeAndMessage) {
  // No number of failures is given, so the switch is cleared by hand before the second half of the
  // test.
  AdsStandIn::SetLoadFailure(AdKind::Banner, AdError::ERROR_CODE_NO_FILL, "No fill.");
  BannerView banner("unit", AdSize::Banner(), AdPosition::Bottom);
  std::optional<LoadAdError> failed;
  banner.OnBannerAdLoadFailed += [&](const LoadAdError& e) { failed = e; };
  banner.LoadAd(AdRequest());
  Frame();
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->GetCode(), AdError::ERROR_CODE_NO_FILL);
  EXPECT_EQ(failed->GetMessage(), "No fill.");
  EXPECT_EQ(failed->GetDomain(), "ads.stand-in");
  EXPECT_FALSE(banner.IsShowing());
  EXPECT_EQ(World::OverlayScene()->Find("HouseBannerBottom"), nullptr);
  // 50 dp at this screen's density of 3 are 150 pixels.
  EXPECT_FLOAT_EQ(banner.GetHeightInPixels(), 150) << "the layout keeps room for it anyway";

  // A banner destroyed while its load is on the way hears nothing.
  AdsStandIn::ClearLoadFailure(AdKind::Banner);
  bool loaded = false;
  // Kept on the heap so that it can be destroyed between the request and the frame that would
  // answer it.
  auto doomed = std::make_unique<BannerView>("unit", AdSize::Banner(), AdPosition::Top);
  doomed->OnBannerAdLoaded += [&] { loaded = true; };
  doomed->LoadAd(AdRequest());
  doomed.reset();
  Frame();
  EXPECT_FALSE(loaded);
  EXPECT_EQ(World::OverlayScene()->Find("HouseBannerTop"), nullptr);
}

TEST_F(Ads, FullScreenLoadsSucceedOrFailAsTheSwitchesSay) {
  for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen}) {
    SCOPED_TRACE(AdKindName(kind));
    // Puts the load count back to zero and drops the delay set for the kind before.
    AdsStandIn::Reset();

    LoadResult ok;
    LoadKind(kind, "unit-1", ok);
    EXPECT_FALSE(ok.done);
    Frame();
    ASSERT_TRUE(ok.done);
    ASSERT_NE(ok.ad, nullptr);
    EXPECT_FALSE(ok.error);
    EXPECT_EQ(ok.ad->Kind(), kind);
    EXPECT_EQ(ok.ad->GetAdUnitId(), "unit-1");
    EXPECT_TRUE(ok.ad->CanShowAd());

    // Two failures, then loads succeed again.
    AdsStandIn::SetLoadFailure(kind, AdError::ERROR_CODE_NETWORK_ERROR, "Network error.", 2);
    // The two rounds use up the two failures, so the load after them must succeed with no switch
    // cleared.
    for (int i = 0; i < 2; ++i) {
      LoadResult bad;
      LoadKind(kind, "unit-1", bad);
      Frame();
      ASSERT_TRUE(bad.done);
      EXPECT_EQ(bad.ad, nullptr);
      ASSERT_TRUE(bad.error);
      EXPECT_EQ(bad.error->GetCode(), AdError::ERROR_CODE_NETWORK_ERROR);
      EXPECT_EQ(bad.error->GetMessage(), "Network error.");
    }
    LoadResult again;
    LoadKind(kind, "unit-1", again);
    Frame();
    EXPECT_NE(again.ad, nullptr);

    // A slow load completes once its time has passed, not before.
    AdsStandIn::SetLoadDelay(kind, 2);
    LoadResult slow;
    LoadKind(kind, "unit-1", slow);
    RunFor(1.9);
    EXPECT_FALSE(slow.done);
    RunFor(0.2);
    EXPECT_TRUE(slow.done);
    EXPECT_NE(slow.ad, nullptr);
    // One load that succeeded, two that failed, one after them and the slow one make 5: failed
    // loads are counted too.
    EXPECT_EQ(AdsStandIn::LoadCount(kind), 5);
  }
}

TEST_F(Ads, LoadsFailWithoutANetworkOrAUnitIdentifier) {
  device->networkReachable = false;
  LoadResult offline;
  LoadKind(AdKind::Rewarded, "unit", offline);
  Frame();
  ASSERT_TRUE(offline.error);
  EXPECT_EQ(offline.error->GetCode(), AdError::ERROR_CODE_NETWORK_ERROR);

  // The network comes back first, so that the next failure can only be due to the empty
  // identifier.
  device->networkReachable = true;
  LoadResult empty;
  LoadKind(AdKind::Interstitial, "", empty);
  Frame();
  ASSERT_TRUE(empty.error);
  EXPECT_EQ(empty.error->GetCode(), AdError::ERROR_CODE_INVALID_REQUEST);
  EXPECT_EQ(empty.ad, nullptr);
}

TEST_F(Ads, AnInterstitialOpensOverEverySceneAndClosesWithItsButton) {
  LoadResult r;
  LoadKind(AdKind::Interstitial, "unit", r);
  Frame();
  auto ad = std::static_pointer_cast<InterstitialAd>(r.ad);
  ASSERT_NE(ad, nullptr);
  std::vector<std::string> events;
  ad->OnAdFullScreenContentOpened += [&] { events.push_back("opened"); };
  ad->OnAdFullScreenContentClosed += [&] { events.push_back("closed"); };
  ad->OnAdFullScreenContentFailed += [&](const AdError&) { events.push_back("failed"); };

  ad->Show();
  // Opening is reported within Show, before any frame has run.
  EXPECT_EQ(events, std::vector<std::string>{"opened"});
  EXPECT_FALSE(ad->CanShowAd());
  SceneObject* card = AdsStandIn::ShownCard();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->Name(), "HouseInterstitial");
  EXPECT_EQ(card->GetScene(), World::OverlayScene());
  EXPECT_EQ(TextAt(card, "Card/Title"), "Advertisement");
  EXPECT_EQ(card->Find("Card")->GetComponent<Image>()->Sprite(), "art/house/card.svg");

  // A game scene loaded after the card still lies below it: its full-screen button hears no tap.
  auto scene = std::make_unique<Scene>("Main");
  SceneObject* game = scene->CreateRoot("GameButton");
  // Stretched over its whole scene, the button would take any tap that got past the card.
  game->Rect().SetAnchors({0, 0}, {1, 1});
  game->Rect().SetSizeDelta({0, 0});
  game->AddComponent<Image>();
  int gameTaps = 0;
  game->AddComponent<Button>()->AddListener([&] { ++gameTaps; });
  World::AddScene(std::move(scene));
  // Scenes added later are put below the overlay, which stays last in the list.
  EXPECT_EQ(World::Scenes().back().get(), World::OverlayScene());
  Frame();
  // Two opposite corners and the middle of the 1080 by 2340 screen: the card must shield all of
  // it, not only its visible panel.
  for (Vector2 p : {Vector2(2, 2), Vector2(540, 1170), Vector2(1078, 2338)}) {
    Input::PointerDown(p);
    Input::PointerUp(p);
  }
  EXPECT_EQ(gameTaps, 0);

  Tap(card, "Card/Close");
  EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
  // The card stops counting as shown during the tap, while its object is looked for only after the
  // next frame, which flushes destroyed objects.
  EXPECT_EQ(AdsStandIn::ShownCard(), nullptr);
  Frame();
  EXPECT_EQ(World::OverlayScene()->Find("HouseInterstitial"), nullptr);
  // The same middle point as before now reaches the button, which also proves that the earlier
  // zero was the card's doing and not a dead button.
  Input::PointerDown({540, 1170});
  Input::PointerUp({540, 1170});
  EXPECT_EQ(gameTaps, 1) << "the game takes taps again";

  // Shown once only.
  ad->Show();
  EXPECT_EQ(events.size(), 2u) << "the failure arrives on a later frame";
  std::optional<AdError> error;
  // Attached after Show and still in time, because the failure waits for a frame. The first
  // handler hears it as well and adds "failed" to events, so the list is not compared again.
  ad->OnAdFullScreenContentFailed += [&](const AdError& e) { error = e; };
  Frame();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->GetCode(), AdError::ERROR_CODE_AD_REUSED);
  EXPECT_EQ(AdsStandIn::ShownCard(), nullptr);
}

TEST_F(Ads, AShowFailureSwitchGivesTheFailedEventInsteadOfACard) {
  for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen}) {
    SCOPED_TRACE(AdKindName(kind));
    AdsStandIn::Reset();
    AdsStandIn::SetShowFailure(kind, AdError::ERROR_CODE_INTERNAL_ERROR, "Internal error.");
    LoadResult r;
    LoadKind(kind, "unit", r);
    Frame();
    ASSERT_NE(r.ad, nullptr);
    std::optional<AdError> error;
    bool opened = false, rewarded = false;
    r.ad->OnAdFullScreenContentFailed += [&](const AdError& e) { error = e; };
    r.ad->OnAdFullScreenContentOpened += [&] { opened = true; };
    // Show differs by kind, and the rewarded one also takes the reward's callback, so the base
    // pointer is cast back here.
    if (kind == AdKind::Rewarded)
      std::static_pointer_cast<RewardedAd>(r.ad)->Show([&](const Reward&) { rewarded = true; });
    else if (kind == AdKind::Interstitial) std::static_pointer_cast<InterstitialAd>(r.ad)->Show();
    else std::static_pointer_cast<AppOpenAd>(r.ad)->Show();
    EXPECT_FALSE(error);
    Frame();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->GetCode(), AdError::ERROR_CODE_INTERNAL_ERROR);
    EXPECT_EQ(error->GetMessage(), "Internal error.");
    EXPECT_FALSE(opened);
    EXPECT_EQ(AdsStandIn::ShownCard(), nullptr);
    // Longer than the default countdown of 5 s, so a reward granted by mistake would have arrived
    // by now.
    RunFor(6);
    EXPECT_FALSE(rewarded);
    // A show that failed still counts as a show.
    EXPECT_EQ(AdsStandIn::ShowCount(kind), 1);
  }
}

TEST_F(Ads, TheRewardedCardGrantsItsRewardWhenTheCountdownEnds) {
  AdsStandIn::SetRewardCountdown(3);
  AdsStandIn::SetReward({"hint", 1});
  LoadResult r;
  LoadKind(AdKind::Rewarded, "unit", r);
  Frame();
  auto ad = std::static_pointer_cast<RewardedAd>(r.ad);
  ASSERT_NE(ad, nullptr);
  std::vector<std::string> events;
  ad->OnAdFullScreenContentClosed += [&] { events.push_back("closed"); };
  // The tests' clock moves only in frames, so this is also the moment at which Show runs.
  std::int64_t shownAt = Time::RealNanos();
  std::int64_t grantedAt = -1;
  ad->Show([&](const Reward& reward) {
    events.push_back("reward " + reward.Type + " " + std::to_string(static_cast<int>(reward.Amount)));
    grantedAt = Time::RealNanos();
  });
  SceneObject* card = AdsStandIn::ShownCard();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->Find("Card")->GetComponent<Image>()->Sprite(), "art/house/reward.svg");
  EXPECT_EQ(TextAt(card, "Card/Countdown"), "Reward in 3 s");
  EXPECT_FALSE(card->Find("Card/Close")->ActiveSelf()) << "no closing before the reward";
  Vector2 closeAt = card->Find("Card/Close")->Rect().WorldBounds().Center();
  // A tap where the hidden button lies must not reach it, even though its place is known.
  Input::PointerDown(closeAt);
  EXPECT_NE(Input::PointerUp(closeAt), card->Find("Card/Close"));

  // Just over one second leaves about 1.99 s, which is rounded up to 2.
  RunFor(1.01);
  EXPECT_EQ(TextAt(card, "Card/Countdown"), "Reward in 2 s");
  AdsStandIn::SetLanguage("ja");
  EXPECT_EQ(TextAt(card, "Card/Countdown"), "報酬まであと 2 秒");
  AdsStandIn::SetLanguage("en");
  while (Time::RealNanos() - shownAt < 3'000'000'000LL - Time::FrameStepNanos()) Frame();
  // The loop above stops at most one frame step short of 3 s, so the next frame is the one that
  // must grant the reward.
  EXPECT_TRUE(events.empty()) << "not a frame early";
  while (Time::RealNanos() - shownAt < 3'000'000'000LL) Frame();
  EXPECT_EQ(events, std::vector<std::string>{"reward hint 1"});
  EXPECT_GE(grantedAt - shownAt, 3'000'000'000LL);
  // The grant comes on the first frame at or past 3 s, and so less than one step late.
  EXPECT_LT(grantedAt - shownAt, 3'000'000'000LL + Time::FrameStepNanos());
  EXPECT_EQ(TextAt(card, "Card/Countdown"), "Reward earned!");
  // With the reward earned there is nothing left to skip, and only the close button remains.
  EXPECT_FALSE(card->Find("Card/Skip")->ActiveSelf());

  RunFor(2);
  EXPECT_EQ(events.size(), 1u) << "granted once";
  Tap(card, "Card/Close");
  EXPECT_EQ(events, (std::vector<std::string>{"reward hint 1", "closed"}));
}

TEST_F(Ads, SkippingTheRewardedCardClosesItWithoutTheReward) {
  LoadResult r;
  LoadKind(AdKind::Rewarded, "unit", r);
  Frame();
  auto ad = std::static_pointer_cast<RewardedAd>(r.ad);
  bool rewarded = false, closed = false;
  ad->OnAdFullScreenContentClosed += [&] { closed = true; };
  ad->Show([&](const Reward&) { rewarded = true; });
  RunFor(1);
  Tap(AdsStandIn::ShownCard(), "Card/Skip");
  EXPECT_TRUE(closed);
  // Together with the second before the skip this outlasts the countdown, so a countdown still
  // running behind the closed card would be noticed.
  RunFor(6);
  EXPECT_FALSE(rewarded);
}

TEST_F(Ads, OnlyOneFullScreenCardAtATimeAndDestroyTakesItAwaySilently) {
  LoadResult a, b;
  LoadKind(AdKind::AppOpen, "unit", a);
  // Both are loaded before either is shown: the limit of one applies to showing, not to loading.
  LoadKind(AdKind::Interstitial, "unit", b);
  Frame();
  auto first = std::static_pointer_cast<AppOpenAd>(a.ad);
  auto second = std::static_pointer_cast<InterstitialAd>(b.ad);
  bool closed = false;
  first->OnAdFullScreenContentClosed += [&] { closed = true; };
  std::optional<AdError> error;
  second->OnAdFullScreenContentFailed += [&](const AdError& e) { error = e; };

  first->Show();
  EXPECT_EQ(TextAt(AdsStandIn::ShownCard(), "Card/Title"), "Welcome back!");
  second->Show();
  Frame();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->GetCode(), AdError::ERROR_CODE_ANOTHER_AD_SHOWING);

  // The game lets go of the advertisement while it is on screen: the card keeps it alive.
  std::weak_ptr<AppOpenAd> weak = first;
  first.reset();
  // The load result holds a second reference. Both must go before the check below can prove that
  // the card keeps the advertisement alive.
  a.ad.reset();
  ASSERT_FALSE(weak.expired());
  weak.lock()->Destroy();
  Frame();
  EXPECT_EQ(AdsStandIn::ShownCard(), nullptr);
  EXPECT_EQ(World::OverlayScene()->Find("HouseAppOpen"), nullptr);
  EXPECT_FALSE(closed);
  // The card held the last reference, so removing it also frees the advertisement.
  EXPECT_TRUE(weak.expired());
}

TEST_F(Ads, ReviewRequestAndLaunchFollowTheirSwitches) {
  struct Case {
    const char* requestFailure;
    const char* launchFailure;
    bool requestOk;
    bool launchOk;
    std::string error;
  } cases[] = {
      {"", "", true, true, ""},
      {"Play Store not found", "", false, false, "Play Store not found"},
      {"", "Review quota reached", true, false, "Review quota reached"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.requestFailure) + "/" + c.launchFailure);
    // Also brings the launch count back to zero, without which the first case's launch would still
    // be counted in the second.
    AdsStandIn::Reset();
    ReviewStandIn::SetRequestFailure(c.requestFailure);
    ReviewStandIn::SetLaunchFailure(c.launchFailure);
    ReviewManager review;
    std::optional<bool> requested, launched;
    std::string error;
    // The launch is asked for inside the request's callback, as it needs a request that succeeded.
    // One wait of 0.2 s has to cover both steps.
    review.RequestReview([&](bool ok, const std::string& e) {
      requested = ok;
      error = e;
      if (ok)
        review.LaunchReview([&](bool ok2, const std::string& e2) {
          launched = ok2;
          error = e2;
        });
    });
    EXPECT_FALSE(requested);
    RunFor(0.2);
    ASSERT_TRUE(requested);
    EXPECT_EQ(*requested, c.requestOk);
    // After a failed request the launch is never tried and launched stays empty, which counts as
    // false here.
    EXPECT_EQ(launched.value_or(false), c.launchOk);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(ReviewStandIn::LaunchCount(), c.launchOk ? 1 : 0);
  }

  // Clears the launch failure left by the last case, so the error below comes from the missing
  // request alone.
  ReviewStandIn::Reset();
  ReviewManager fresh;
  std::string error;
  fresh.LaunchReview([&](bool, const std::string& e) { error = e; });
  Frame();
  EXPECT_NE(error.find("request the review flow first"), std::string::npos) << error;
}

TEST_F(Ads, ResetDropsPendingCompletionsAndCards) {
  bool called = false;
  InterstitialAd::Load("unit", AdRequest(), [&](auto, const auto&) { called = true; });
  BannerView banner("unit", AdSize::Banner(), AdPosition::Top);
  banner.LoadAd(AdRequest());
  Frame();
  EXPECT_TRUE(called);
  ASSERT_NE(World::OverlayScene()->Find("HouseBannerTop"), nullptr);
  called = false;
  InterstitialAd::Load("unit", AdRequest(), [&](auto, const auto&) { called = true; });
  AdsStandIn::Reset();
  // Pending work is dropped, not completed early: the callback stays silent during the frames that
  // follow.
  EXPECT_EQ(AdsStandIn::PendingTasks(), 0);
  EXPECT_EQ(World::OverlayScene()->Find("HouseBannerTop"), nullptr);
  RunFor(0.5);
  EXPECT_FALSE(called);

  // A world torn down under pending work (a test's teardown) takes that work with it.
  InterstitialAd::Load("unit", AdRequest(), [&](auto, const auto&) { called = true; });
  World::Clear();
  MobileAds::Initialize([](const InitializationStatus&) {});
  // Exactly one: the new call is queued on a working host, and the load from before the clearing
  // is not counted.
  EXPECT_EQ(AdsStandIn::PendingTasks(), 1);
  RunFor(0.5);
  EXPECT_FALSE(called);
  EXPECT_TRUE(MobileAds::IsInitialized());
}

}  // namespace

namespace {

TEST_F(Ads, CardsSpeakTheDeviceLanguageUntilTheGameSetsOne) {
  // Drops the language that the fixture set, as otherwise the device's would not be consulted.
  AdsStandIn::Reset();
  device->language = "ja";
  EXPECT_TRUE(AdsStandIn::Japanese());
  device->language = "fr";
  EXPECT_FALSE(AdsStandIn::Japanese());
  AdsStandIn::SetLanguage("ja-JP");
  // The device now says English, and the game's own choice must still win.
  device->language = "en";
  EXPECT_TRUE(AdsStandIn::Japanese());
}

TEST_F(Ads, TheGameHandsInWhatTheCardsSayAndTheDomainOfTheErrors) {
  HouseCardTexts texts;
  // Each pair holds the Japanese text first and the English one second.
  texts.banner = {"ゲームの広告", "Our game"};
  texts.rewardedBody = {"応援ありがとう", "Thanks for your support"};
  // The place in braces is filled with the whole seconds left, so each language can put the number
  // where it needs it.
  texts.rewardCountdown = {"あと{seconds}秒", "{seconds} to go"};
  AdsStandIn::SetCardTexts(texts);
  AdsStandIn::SetErrorDomain("com.example.ads");

  BannerView banner("unit", AdSize::Banner(), AdPosition::Top);
  banner.LoadAd(AdRequest());
  std::shared_ptr<RewardedAd> ad;
  RewardedAd::Load("unit", AdRequest(), [&](std::shared_ptr<RewardedAd> a, const auto&) { ad = a; });
  Frame();
  ASSERT_NE(ad, nullptr);
  ad->Show([](const Reward&) {});
  Frame();
  SceneObject* strip = World::OverlayScene()->Find("HouseBannerTop");
  EXPECT_EQ(TextAt(strip, "Text"), "Our game");
  EXPECT_EQ(TextAt(AdsStandIn::ShownCard(), "Card/Body"), "Thanks for your support");
  // No countdown was set, so the default of 5 s applies; a single frame has passed, and the
  // remainder is rounded up to 5.
  EXPECT_EQ(TextAt(AdsStandIn::ShownCard(), "Card/Countdown"), "5 to go");
  AdsStandIn::SetLanguage("ja");
  EXPECT_EQ(TextAt(strip, "Text"), "ゲームの広告") << "cards on screen change at once";
  EXPECT_EQ(TextAt(AdsStandIn::ShownCard(), "Card/Countdown"), "あと5秒");

  std::optional<AdError> error;
  ad->OnAdFullScreenContentFailed += [&](const AdError& e) { error = e; };
  // The card is still on screen, so this second show must fail, which yields an error whose domain
  // can be read.
  ad->Show([](const Reward&) {});
  Frame();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->GetDomain(), "com.example.ads");
}

}  // namespace
