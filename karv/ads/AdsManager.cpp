#include "karv/ads/AdsManager.h"

#include <algorithm>
#include <memory>

#include "engine/ads/BannerView.h"
#include "engine/ads/MobileAds.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reset.h"
#include "engine/core/SceneObject.h"
#include "karv/ads/InterstitialAdManager.h"
#include "karv/ads/RewardAdManager.h"
#include "karv/ads/WhileAlive.h"
#include "karv/dialogs/AlertBoxManager.h"
#include "karv/dialogs/MessageAlertBox.h"
#include "karv/dialogs/PolicyBox.h"
#include "karv/services/DisplayManager.h"
#include "karv/settings/GameSettings.h"

namespace Karv {

namespace {
// The banners of the run. They outlive every scene and every AdsManager, so they belong to the
// module; made on the heap and never freed at exit, since the ads service may be gone by then.
struct Banners {
  std::unique_ptr<Engine::BannerView> bottom, top;
};
Banners& TheBanners() {
  static Banners& banners = *new Banners;
  return banners;
}
}  // namespace

// Banners and flag have to be cleared together: with the flag left true, RequestBanner would
// return early and the next run would have no banners.
struct AdsManagerReset {
  static void Run() {
    TheBanners().bottom.reset();
    TheBanners().top.reset();
    AdsManager::adh = 0;
    AdsManager::bannerLoaded = false;
  }
};

namespace {
const Engine::ResetRegistration resetBanners(Engine::ResetStage::Game, "ads banners", [] { AdsManagerReset::Run(); });
}

void AdsManager::DescribeFields(Engine::Fields& f) {
  f.Add("android-bottom-unit-id", androidBottomUnitId)
      .Add("android-top-unit-id", androidTopUnitId)
      .Add("ios-bottom-unit-id", iosBottomUnitId)
      .Add("ios-top-unit-id", iosTopUnitId);
}

void AdsManager::Start() {
  GameSettings::SetToSystemLanguage();
  // Chosen before the box is shown, because its callback may run at once and the banner requests
  // read these identifiers.
  bottomUnitId = androidBottomUnitId;
  topUnitId = androidTopUnitId;
  // Without the notice there is no consent, so nothing loads (the box creator has logged why).
  if (auto* box = AlertBoxManager::CreatePolicyBox()) box->Show(WhileAlive(*this, [this] { StartLoading(); }));
}

void AdsManager::StartLoading() {
  Engine::MobileAds::Initialize(WhileAlive(*this, [this](const Engine::InitializationStatus&) {
    RequestBanner();
    // Both managers are optional: one that is not on this object is skipped and the rest still
    // load.
    if (auto* interstitial = Object()->GetComponent<InterstitialAdManager>()) interstitial->StartLoading();
    if (auto* reward = Object()->GetComponent<RewardAdManager>()) reward->StartLoading();
  }));
}

void AdsManager::RequestBanner() {
  if (bannerLoaded) return;
  // A web page keeps its stage whole, fitted to the page's height: no banners above and below it.
  if (DisplayManager::GetPlatform() == DisplayPlatform::Web) return;
  auto size = Engine::AdSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(Engine::AdSize::FULL_WIDTH);
  Banners& banners = TheBanners();
  banners.bottom = std::make_unique<Engine::BannerView>(bottomUnitId, size, Engine::AdPosition::Bottom);
  banners.bottom->LoadAd(GetAdRequest());
  banners.top = std::make_unique<Engine::BannerView>(topUnitId, size, Engine::AdPosition::Top);
  banners.top->LoadAd(GetAdRequest());
  bannerLoaded = true;
  adh = std::max(banners.bottom->GetHeightInPixels(), banners.top->GetHeightInPixels());
  DisplayManager::SetBannerHeight(adh);
}

void AdsManager::ShowAttDeniedMessage() {
  auto* box = AlertBoxManager::CreateMessageAlertBox();
  if (!box) return StartLoading();
  box->Show(
      "最適な広告設定が許可されていません。\nご興味のある広告が流れるようにするには、設定アプリから、<b>"
      "設定を許可してください。</"
      "b>\nこの設定は、広告の配信にのみ使用されます。",
      "Tracking is not allowed.\nIf you want to see the ads you are interested in, please <b>allow tracking</b> "
      "from the Settings.\nThe data tracked will not be used for any purpose other than to showing ads.",
      WhileAlive(*this, [this] { StartLoading(); }), "閉じる", "OK");
}

ENGINE_REGISTER_COMPONENT(AdsManager);

}  // namespace Karv
