// Starts advertising on the title scene's first frame: asks for consent through the privacy notice,
// then initialises the ads service and requests the banners, the interstitial and the rewarded
// advertisement. Shares its object with the interstitial and rewarded managers, which it reaches
// there. The banners are made once per run and stay; their height reaches the display manager, which
// keeps the stage clear of them.
#pragma once

#include <string>

#include "engine/ads/AdTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace Karv {

class AdsManager : public Engine::Component {
 public:
  // Unit identifiers per platform, set in the scene; this build always takes the Android ones.
  std::string androidBottomUnitId, androidTopUnitId, iosBottomUnitId, iosTopUnitId;
  // The identifiers in use.
  std::string bottomUnitId, topUnitId;

  // The language from the device, the Android identifiers, then the privacy notice, which starts
  // loading once accepted (at once when no consent is needed).
  void Start() override;
  void DescribeFields(Engine::Fields& fields) override;

  // Initialises the ads service; on its completion the banners, the interstitial and the rewarded
  // advertisement are requested.
  void StartLoading();
  // Makes the top and bottom banners, unless this run made them already.
  void RequestBanner();
  static Engine::AdRequest GetAdRequest() { return {}; }
  // Tells the player that tracking is not allowed, then starts loading (for platforms that report
  // tracking as denied; nothing in this room calls it).
  void ShowAttDeniedMessage();

  // Height in pixels of the taller banner; 0 until the banners are requested.
  static float Adh() { return adh; }
  // Whether the banners of this run have been requested.
  static bool BannerLoaded() { return bannerLoaded; }

 private:
  friend struct AdsManagerReset;
  static inline float adh = 0;
  static inline bool bannerLoaded = false;
};

}  // namespace Karv
