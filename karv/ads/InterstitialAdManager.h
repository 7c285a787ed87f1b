// Holds one interstitial advertisement, loaded after consent and shown when the player continues a
// saved game. A missing or used one is skipped without a word to the player.
#pragma once

#include <memory>
#include <string>

#include "engine/ads/FullScreenAd.h"
#include "engine/core/Fields.h"
#include "karv/base/SingletonBehaviour.h"

namespace Karv {

class InterstitialAdManager : public SingletonBehaviour<InterstitialAdManager> {
 public:
  std::string androidAdUnitId, iosAdUnitId;
  std::string adUnitId;

  void DescribeFields(Engine::Fields& fields) override;
  void OnDestroy() override;

  void StartLoading();
  // Drops the advertisement held and loads a new one.
  void RequestInterstitial();
  // Shows the advertisement held if it can be shown; otherwise nothing. A shown one is not replaced
  // until loading runs again.
  static void Show();

  const std::shared_ptr<Engine::InterstitialAd>& InterstitialAd() const { return interstitialAd; }

 private:
  std::shared_ptr<Engine::InterstitialAd> interstitialAd;
};

}  // namespace Karv
