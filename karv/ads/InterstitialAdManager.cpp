/*
 * Loads an interstitial into a member that the static Show reaches through the recorded instance.
 * StartLoading comes first, as it sets the unit identifier each request uses. A failed load is
 * logged and not retried here.
 */
#include "karv/ads/InterstitialAdManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "karv/ads/AdsManager.h"
#include "karv/ads/WhileAlive.h"

namespace Karv {

void InterstitialAdManager::DescribeFields(Engine::Fields& f) {
  f.Add("android-ad-unit-id", androidAdUnitId).Add("ios-ad-unit-id", iosAdUnitId);
}

void InterstitialAdManager::OnDestroy() {
  SingletonBehaviour::OnDestroy();
  if (interstitialAd) interstitialAd->Destroy();
  interstitialAd.reset();
}

void InterstitialAdManager::StartLoading() {
  adUnitId = androidAdUnitId;
  RequestInterstitial();
}

void InterstitialAdManager::RequestInterstitial() {
  // The old advertisement goes before the new one arrives, so Show does nothing meanwhile, nor
  // after a failed load.
  if (interstitialAd) {
    interstitialAd->Destroy();
    interstitialAd.reset();
  }
  Engine::InterstitialAd::Load(
      adUnitId, AdsManager::GetAdRequest(),
      WhileAlive(*this, [this](std::shared_ptr<Engine::InterstitialAd> ad,
                               const std::optional<Engine::LoadAdError>& error) {
        if (!ad || error) {
          Engine::Log::Warning("Interstitial ad load failed (error code " + (error ? error->GetMessage() : "") + ")");
          return;
        }
        interstitialAd = std::move(ad);
      }));
}

void InterstitialAdManager::Show() {
  auto* manager = RecordedInstance();
  // Tested left to right: an instance, then an advertisement, then its readiness, so no null
  // pointer is followed.
  if (manager && manager->interstitialAd && manager->interstitialAd->CanShowAd()) manager->interstitialAd->Show();
}

ENGINE_REGISTER_COMPONENT(InterstitialAdManager);

}  // namespace Karv
