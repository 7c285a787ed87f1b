// A banner advertisement anchored to the top or bottom edge of the screen, across its full width.
// Its height is known from its size as soon as it is made (the layout leaves room for it before it
// has loaded); once loaded it shows the house banner strip until hidden or destroyed.
#pragma once

#include <memory>
#include <string>

#include "engine/ads/AdTypes.h"

namespace Engine {

class BannerView {
 public:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();  // destroys the banner
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  // Loads (or reloads) the banner; one of the events below follows on a later frame.
  void LoadAd(const AdRequest& request);
  // A banner is shown when it has loaded unless hidden.
  void Show();
  void Hide();
  // Removes the strip; no event follows, even for a load still on its way.
  void Destroy();

  float GetHeightInPixels() const;
  float GetWidthInPixels() const;
  AdSize GetAdSize() const;
  AdPosition GetPosition() const;
  const std::string& GetAdUnitId() const;
  bool IsLoaded() const;
  // On screen now: loaded, not hidden, not destroyed.
  bool IsShowing() const;

  AdEvent<> OnBannerAdLoaded;
  AdEvent<const LoadAdError&> OnBannerAdLoadFailed;

  struct State;

 private:
  std::shared_ptr<State> state;
};

}  // namespace Engine
