// Full-screen advertisements: interstitial, rewarded and app-open. Each is loaded by unit identifier
// and request (the callback gets the advertisement or an error, on a later frame), can be shown once
// and raises opened / closed / failed-to-show events. Shown, it covers the screen with a house card
// whose close button closes it; the rewarded card grants its reward after a countdown.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/AdTypes.h"

namespace Engine {

class SceneObject;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd();
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  AdKind Kind() const { return kind; }
  const std::string& GetAdUnitId() const { return adUnitId; }
  // Never shown and not destroyed (every advertisement is shown at most once).
  bool CanShowAd() const;
  bool IsShowing() const;
  // Takes the card off the screen if it is shown (no event), and the advertisement can no longer
  // be shown.
  void Destroy();

  AdEvent<> OnAdFullScreenContentOpened;
  AdEvent<> OnAdFullScreenContentClosed;
  AdEvent<const AdError&> OnAdFullScreenContentFailed;

  // The card on screen (tests reach its buttons through it); nullptr when not shown.
  SceneObject* Card() const;
  // The full-screen advertisement on screen, if any.
  static std::shared_ptr<FullScreenAd> Showing();

  // Made by the Load operations of the kinds below.
  FullScreenAd(AdKind kind, std::string adUnitId);

 protected:
  void ShowCard(std::function<void(const Reward&)> onReward);

 private:
  friend class HouseCard;
  void CardClosed();
  void CardGone();

  AdKind kind;
  std::string adUnitId;
  bool used = false;
  bool destroyed = false;
  SceneObject* card = nullptr;
  std::weak_ptr<void> cardToken;
};

class InterstitialAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd> ad, const std::optional<LoadAdError>& error)>;
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
  void Show();

  explicit InterstitialAd(std::string adUnitId) : FullScreenAd(AdKind::Interstitial, std::move(adUnitId)) {}
};

class RewardedAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, const std::optional<LoadAdError>& error)>;
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
  // `userEarnedReward` runs when the countdown ends, before the close button appears; closing
  // early ("Skip") earns nothing.
  void Show(std::function<void(const Reward&)> userEarnedReward);

  explicit RewardedAd(std::string adUnitId) : FullScreenAd(AdKind::Rewarded, std::move(adUnitId)) {}
};

class AppOpenAd : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, const std::optional<LoadAdError>& error)>;
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
  void Show();

  explicit AppOpenAd(std::string adUnitId) : FullScreenAd(AdKind::AppOpen, std::move(adUnitId)) {}
};

}  // namespace Engine
