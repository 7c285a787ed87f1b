/*
 * Loads full-screen advertisements after a delay and puts each on the overlay scene at most once,
 * as a HouseCard. While on screen the card owns the advertisement, which refers back to it only by
 * a raw pointer guarded by a token, so there is no ownership cycle. The card reports its end
 * through CardClosed or CardGone, and a shared weak pointer keeps two advertisements from showing
 * together.
 */
#include "engine/ads/FullScreenAd.h"

#include "engine/ads/AdsStandIn.h"
#include "engine/ads/HouseCards.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
// The one full-screen advertisement on screen, if any.
std::weak_ptr<FullScreenAd> showing;

// Settles success or failure at once but reports it after the delay. The advertisement is made
// only on success, and the pointer given to the callback is its sole owner, so a callback that
// does not keep it loses it. An empty callback ends the load silently.
template <class Ad>
void LoadKind(AdKind kind, const std::string& adUnitId,
              std::function<void(std::shared_ptr<Ad>, const std::optional<LoadAdError>&)> callback) {
  LoadAdError error;
  bool fails = AdsStandIn::TakeLoadFailure(kind, adUnitId, error);
  AdsStandIn::Schedule(AdsStandIn::LoadDelay(kind), [kind, adUnitId, fails, error, callback = std::move(callback)] {
    if (!callback) return;
    if (fails) {
      Log::Info(std::string("Ads stand-in: ") + AdKindName(kind) + " load failed: " + error.ToString());
      callback(nullptr, error);
      return;
    }
    callback(std::make_shared<Ad>(adUnitId), std::nullopt);
  });
}
}  // namespace

FullScreenAd::FullScreenAd(AdKind kind, std::string adUnitId) : kind(kind), adUnitId(std::move(adUnitId)) {}

// The card holds the advertisement while it is shown, so this never runs with a card on screen.
FullScreenAd::~FullScreenAd() = default;

bool FullScreenAd::CanShowAd() const { return !used && !destroyed; }

bool FullScreenAd::IsShowing() const { return card && !cardToken.expired(); }

SceneObject* FullScreenAd::Card() const { return IsShowing() ? card : nullptr; }

std::shared_ptr<FullScreenAd> FullScreenAd::Showing() {
  auto ad = showing.lock();
  // The pointer can outlive the card when the game still holds a closed advertisement, so the card
  // is checked too.
  return ad && ad->IsShowing() ? ad : nullptr;
}

void FullScreenAd::Destroy() {
  destroyed = true;
  // Dismiss, unlike Close, does not call back here, which is why no closed event follows.
  if (IsShowing())
    if (auto* c = card->GetComponent<HouseCard>()) c->Dismiss();
  card = nullptr;
  cardToken.reset();
}

void FullScreenAd::ShowCard(std::function<void(const Reward&)> onReward) {
  AdsStandIn::NoteShow(kind);
  AdError error;
  bool fails = false;
  if (destroyed) {
    fails = true;
    error = AdsStandIn::Error(AdError::ERROR_CODE_AD_NOT_READY, "The ad was destroyed.");
  } else if (used) {
    fails = true;
    error = AdsStandIn::Error(AdError::ERROR_CODE_AD_REUSED, "The ad has already been shown.");
  } else if (auto other = showing.lock(); other && other->IsShowing()) {
    fails = true;
    error = AdsStandIn::Error(AdError::ERROR_CODE_ANOTHER_AD_SHOWING, "Another full-screen ad is already showing.");
  } else {
    // The failure switch is consulted only when no real reason refuses the show.
    fails = AdsStandIn::TakeShowFailure(kind, error);
  }
  if (fails) {
    // A failed show spends the advertisement too: CanShowAd is false from here on and another must
    // be loaded.
    used = true;
    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    AdsStandIn::Schedule(0, [weak, error] {
      if (auto self = weak.lock()) self->OnAdFullScreenContentFailed.Invoke(error);
    });
    return;
  }
  // lock() gives null for an object without a shared owner, where shared_from_this() would throw.
  std::shared_ptr<FullScreenAd> self = weak_from_this().lock();
  if (!self) {
    // Only Load makes advertisements, always held by a shared pointer; anything else is a bug.
    Log::Error(std::string("Ads stand-in: a ") + AdKindName(kind) + " ad not made by Load cannot be shown");
    return;
  }
  used = true;
  std::unique_ptr<SceneObject> tree = HouseCard::Build(self, std::move(onReward));
  card = World::OverlayScene()->AddRoot(std::move(tree));
  cardToken = card->Token();
  showing = weak_from_this();
  World::MarkChanged();
  // Raised within the Show call, once the card, token and shared pointer are set, so a handler
  // already finds this advertisement showing.
  OnAdFullScreenContentOpened.Invoke();
}

void FullScreenAd::CardClosed() {
  // Cleared before the event, so a handler can show another advertisement straight away.
  card = nullptr;
  cardToken.reset();
  OnAdFullScreenContentClosed.Invoke();
}

void FullScreenAd::CardGone() {
  card = nullptr;
  cardToken.reset();
}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
  LoadKind<InterstitialAd>(AdKind::Interstitial, adUnitId, std::move(callback));
}

void InterstitialAd::Show() { ShowCard(nullptr); }

void RewardedAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
  LoadKind<RewardedAd>(AdKind::Rewarded, adUnitId, std::move(callback));
}

void RewardedAd::Show(std::function<void(const Reward&)> userEarnedReward) { ShowCard(std::move(userEarnedReward)); }

void AppOpenAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
  LoadKind<AppOpenAd>(AdKind::AppOpen, adUnitId, std::move(callback));
}

void AppOpenAd::Show() { ShowCard(nullptr); }

}  // namespace Engine
