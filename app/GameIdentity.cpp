#include "app/GameIdentity.h"

#include <memory>

#include "engine/ads/AdsStandIn.h"
#include "engine/device/Device.h"

namespace {
constexpr const char* APPLICATION_IDENTIFIER = "com.karv.paintroom";
constexpr const char* AD_ERROR_DOMAIN = "com.karv.ads";
}  // namespace

void HandGameIdentityToPlatform() {
  Engine::Device::Set(std::make_unique<Engine::SystemDevice>(APPLICATION_IDENTIFIER));
  Engine::AdsStandIn::SetErrorDomain(AD_ERROR_DOMAIN);

  Engine::HouseCardTexts texts;
  // Each pair holds the Japanese text first and the English one second; a \n sets the line break
  // on the card.
  texts.banner = {"脱出ゲーム、新しい部屋を制作中！", "New escape rooms on the way!"};
  texts.interstitialTitle = {"カーヴの脱出ゲーム", "Karv Escape Games"};
  texts.interstitialBody = {"新しい部屋を制作中です。\nお楽しみに！", "New rooms are on their way.\nStay tuned!"};
  texts.appOpenBody = {"画家のアトリエが\nあなたを待っています。", "The painter's studio\nis waiting for you."};
  texts.rewardedBody = {"カーヴの脱出ゲームは\nみなさんの応援で作られています。", "Karv escape games are made\nwith your support."};
  Engine::AdsStandIn::SetCardTexts(texts);
}
