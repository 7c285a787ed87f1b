// Holds the rewarded advertisement that unlocks a hint. After every close or failed show the next one
// is loaded at once; after a failed load it waits for the network in steps of 3 s and gives up for the
// run after MAX_RETRY_COUNT failed loads in a row (a success starts the count again). While none is
// ready the hint button is disabled and invisible.
//
// The hint window is the seam: when it is set up it calls SetHintButtonInteractive(IsLoaded()), and
// after the player confirms it calls Show(rewarded, close).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/ads/FullScreenAd.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Timers.h"
#include "karv/base/SingletonBehaviour.h"

namespace Karv {

class RewardAdManager : public SingletonBehaviour<RewardAdManager> {
 public:
  static constexpr std::int32_t MAX_RETRY_COUNT = 10;
  // The scene object whose button SetHintButtonInteractive switches.
  static constexpr const char* HINT_BUTTON_NAME = "HintButton";
  // The hint button's tint while disabled: dimmed when an advertisement is ready, invisible when not.
  static constexpr Engine::Color HINT_DISABLED_READY{200 / 255.f, 200 / 255.f, 200 / 255.f, 128 / 255.f};
  static constexpr Engine::Color HINT_DISABLED_HIDDEN{0, 0, 0, 0};

  std::string androidAdUnitId, iosAdUnitId;
  std::string adUnitId;

  void DescribeFields(Engine::Fields& fields) override;
  void OnDestroy() override;

  void StartLoading();
  // Loads the next advertisement, unless loading has been given up for this run.
  void RequestReward();
  // Every 3 s until the network is reachable, then counts a retry and requests again.
  void WaitConnectReward();

  // Stores `close` for the next close; if an advertisement is loaded, shows it and runs `rewarded`
  // when the player has earned the reward. Without one neither callback runs.
  static void Show(std::function<void()> rewarded, std::function<void()> close);
  static bool IsLoaded();
  // Switches the hint button's interactivity and its disabled tint (see HINT_DISABLED_*); nothing
  // when the scene has no hint button.
  static void SetHintButtonInteractive(bool value);

  std::int32_t RetryCount() const { return retryCount; }
  bool Waiting() const { return wait.IsActive(); }
  const std::shared_ptr<Engine::RewardedAd>& RewardedAd() const { return rewardedAd; }

 private:
  void Loaded(std::shared_ptr<Engine::RewardedAd> ad);
  void DropAd();

  std::shared_ptr<Engine::RewardedAd> rewardedAd;
  std::int32_t retryCount = 0;
  std::function<void()> close;
  Engine::TimerHandle wait;
};

}  // namespace Karv
