/*
 * Keeps one rewarded advertisement ready by chaining loads. RequestReward drops the held one and
 * asks for the next; the answer goes either to Loaded, which stores it and hooks its close and
 * failure events back to RequestReward, or to WaitConnectReward, whose timer leads there too.
 * retryCount is the brake on this loop: the timer raises it, a success clears it. StartLoading
 * sets the unit id that the loads use, so it has to run first.
 */
#include "karv/ads/RewardAdManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "karv/ads/AdsManager.h"
#include "karv/ads/WhileAlive.h"

namespace Karv {

namespace {
constexpr double RETRY_WAIT_SECONDS = 3.0;
}

void RewardAdManager::DescribeFields(Engine::Fields& f) {
  f.Add("android-ad-unit-id", androidAdUnitId).Add("ios-ad-unit-id", iosAdUnitId);
}

void RewardAdManager::OnDestroy() {
  SingletonBehaviour::OnDestroy();
  DropAd();
}

// Destroys the advertisement explicitly because RewardedAd() lets callers copy the shared pointer,
// so resetting this one may not end it.
void RewardAdManager::DropAd() {
  if (rewardedAd) rewardedAd->Destroy();
  rewardedAd.reset();
}

void RewardAdManager::StartLoading() {
  adUnitId = androidAdUnitId;
  RequestReward();
}

void RewardAdManager::RequestReward() {
  // With a limit of 10, the first load and nine retries go out; the wait after the tenth failure
  // raises the count to 10 and this line ends the chain.
  if (retryCount == MAX_RETRY_COUNT) return;
  DropAd();
  Engine::RewardedAd::Load(
      adUnitId, AdsManager::GetAdRequest(),
      WhileAlive(
          *this, [this](std::shared_ptr<Engine::RewardedAd> ad, const std::optional<Engine::LoadAdError>& error) {
            if (!ad || error) {
              Engine::Log::Warning("Rewarded ad load failed (error code " + (error ? error->GetMessage() : "") + ")");
              WaitConnectReward();
              return;
            }
            Loaded(std::move(ad));
          }));
}

void RewardAdManager::Loaded(std::shared_ptr<Engine::RewardedAd> ad) {
  retryCount = 0;
  SetHintButtonInteractive(true);
  Engine::Log::Info("Rewarded ad loaded");
  rewardedAd = std::move(ad);
  // The close callback runs before the next advertisement is asked for, so the hint window sees the
  // closed one first.
  rewardedAd->OnAdFullScreenContentClosed += WhileAlive(*this, [this] {
    if (close) close();
    RequestReward();
  });
  rewardedAd->OnAdFullScreenContentFailed += WhileAlive(*this, [this](const Engine::AdError& error) {
    Engine::Log::Warning("Rewarded ad failed to show (error code " + std::to_string(error.GetCode()) + ")");
    RequestReward();
  });
}

void RewardAdManager::WaitConnectReward() {
  wait.Cancel();
  wait = Engine::Timers::Every(
      *this, RETRY_WAIT_SECONDS,
      [this] {
        // A tick without a network keeps the timer running and uses up no retry.
        if (!Engine::Device::Get().IsNetworkReachable()) return;
        wait.Cancel();
        ++retryCount;
        RequestReward();
      },
      Engine::TimerClock::Real);
}

void RewardAdManager::Show(std::function<void()> rewarded, std::function<void()> closeAction) {
  auto* manager = Instance();
  if (!manager) return;
  // Stored before the loaded check, so a new action replaces the old one even when nothing is
  // shown.
  manager->close = std::move(closeAction);
  if (!IsLoaded()) return;
  Engine::Log::Info("Rewarded ad show");
  manager->rewardedAd->Show([rewarded = std::move(rewarded)](const Engine::Reward&) {
    if (rewarded) rewarded();
  });
}

bool RewardAdManager::IsLoaded() {
  auto* manager = RecordedInstance();
  return manager && manager->rewardedAd && manager->rewardedAd->CanShowAd();
}

void RewardAdManager::SetHintButtonInteractive(bool value) {
  auto* object = Engine::World::FindByName(HINT_BUTTON_NAME);
  auto* button = object ? object->GetComponent<Engine::Button>() : nullptr;
  if (!button) return;
  button->SetInteractable(value);
  button->disabledColor = value ? HINT_DISABLED_READY : HINT_DISABLED_HIDDEN;
}

ENGINE_REGISTER_COMPONENT(RewardAdManager);

}  // namespace Karv
