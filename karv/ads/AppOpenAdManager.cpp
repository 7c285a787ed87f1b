/*
 * Keeps one app-open advertisement in a cycle: a load fills `ad` and `loadTime`, and showing it
 * attaches handlers that empty `ad` and load the next. StartLoading begins the cycle by choosing
 * the unit identifier. A failed load is only logged, so the cycle then rests until LoadAd is
 * called again.
 */
#include "karv/ads/AppOpenAdManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "karv/ads/AdsManager.h"
#include "karv/ads/WhileAlive.h"

namespace Karv {

void AppOpenAdManager::DescribeFields(Engine::Fields& f) {
  f.Add("android-ad-unit-id", androidAdUnitId).Add("ios-ad-unit-id", iosAdUnitId);
}

void AppOpenAdManager::OnDestroy() {
  SingletonBehaviour::OnDestroy();
  DropAd();
}

void AppOpenAdManager::DropAd() {
  if (ad) ad->Destroy();
  ad.reset();
}

void AppOpenAdManager::StartLoading() {
  adUnitId = androidAdUnitId;
  LoadAd();
}

void AppOpenAdManager::LoadAd() {
  Engine::AppOpenAd::Load(adUnitId, AdsManager::GetAdRequest(),
                          WhileAlive(*this, [this](std::shared_ptr<Engine::AppOpenAd> loaded,
                                                   const std::optional<Engine::LoadAdError>& error) {
                            if (error || !loaded) {
                              Engine::Log::Warning("Failed to load app open ad: " + (error ? error->GetMessage() : ""));
                              return;
                            }
                            ad = std::move(loaded);
                            // Age counts from the advertisement's arrival, not from the request.
                            loadTime = Engine::Device::Get().UtcNow();
                            Engine::Log::Info("App Open Ad Loaded");
                          }));
}

// The limit itself is excluded: loaded at 10:00, it is available at 13:59 but no longer at 14:00.
bool AppOpenAdManager::IsAdAvailable() const { return ad && Engine::Device::Get().UtcNow() - loadTime < MAX_AD_AGE; }

void AppOpenAdManager::ShowAdIfAvailable() {
  if (!IsAdAvailable() || isShowingAd) return;
  // Handlers go on before Show, so events raised during it are not missed.
  ad->OnAdFullScreenContentOpened += WhileAlive(*this, [this] { isShowingAd = true; });
  ad->OnAdFullScreenContentFailed += WhileAlive(*this, [this](const Engine::AdError&) {
    ad.reset();
    LoadAd();
  });
  ad->OnAdFullScreenContentClosed += WhileAlive(*this, [this] {
    // With `ad` empty, IsAdAvailable answers false until the new load arrives.
    ad.reset();
    isShowingAd = false;
    LoadAd();
  });
  ad->Show();
  Engine::Log::Info("Showing App Open Ad");
}

ENGINE_REGISTER_COMPONENT(AppOpenAdManager);

}  // namespace Karv
