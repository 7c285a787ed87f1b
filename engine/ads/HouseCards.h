// The house cards the ads stand-in shows instead of advertisements: a banner strip at the top or
// bottom of the screen, and full-screen cards (interstitial, app-open, rewarded) over a dimmed
// screen. They are built in code from UI components and live as roots of the overlay scene.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/ads/AdTypes.h"
#include "engine/core/Component.h"

namespace Engine {

class FullScreenAd;
class Text;

// The strip of a loaded banner. Object names: "HouseBannerTop" / "HouseBannerBottom", with
// children "Background" and "Text".
class HouseBanner : public Component {
 public:
  // A detached tree: the caller adds it to the overlay scene. The strip is `heightDp` high in dp,
  // and follows the screen density when the screen is resized.
  static std::unique_ptr<SceneObject> Build(AdPosition position, int heightDp);
  void ApplyLanguage();
  void Update() override { FitHeight(); }

 private:
  void FitHeight();
  Text* text = nullptr;
  int heightDp = 50;
};

// A full-screen card. Object names: "HouseInterstitial", "HouseAppOpen" or "HouseRewarded", with
// "Dim" and "Card" (children "Title", "Body", "Close" and, on the rewarded card, "Countdown" and
// "Skip"). The close button is hidden on the rewarded card until the reward is granted.
class HouseCard : public Component {
 public:
  static std::unique_ptr<SceneObject> Build(std::shared_ptr<FullScreenAd> ad,
                                            std::function<void(const Reward&)> onReward);

  // The close button's (and the skip button's) action: takes the card away, then the closed event.
  void Close();
  // Takes the card away without any event (the advertisement was destroyed).
  void Dismiss();
  void ApplyLanguage();
  bool RewardGranted() const { return granted; }

  void Update() override;
  void OnDestroy() override;

 private:
  void Grant();
  void SetCountdownText();

  std::shared_ptr<FullScreenAd> ad;
  AdKind kind = AdKind::Interstitial;
  std::function<void(const Reward&)> onReward;
  std::int64_t shownAtNanos = 0;
  std::int64_t countdownNanos = 0;
  int shownSeconds = -1;
  bool granted = false;
  bool closed = false;
  Text* title = nullptr;
  Text* body = nullptr;
  Text* countdown = nullptr;
  Text* skipLabel = nullptr;
  SceneObject* closeButton = nullptr;
  SceneObject* skipButton = nullptr;
};

}  // namespace Engine
