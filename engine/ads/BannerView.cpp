/*
 * Keeps a house banner strip in the overlay scene in step with three flags: loaded, hidden and
 * destroyed. A finished load, Show and Hide each set a flag and call Refresh, which alone puts the
 * strip on screen. The flags live in a shared State that pending load tasks hold weakly, so a
 * banner can go away while a load is on its way.
 */
#include "engine/ads/BannerView.h"

#include <cmath>

#include "engine/ads/AdsStandIn.h"
#include "engine/ads/HouseCards.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine {

struct BannerView::State {
  std::string adUnitId;
  AdSize size;
  AdPosition position;
  bool loaded = false;
  bool hidden = false;
  bool destroyed = false;
  SceneObject* strip = nullptr;
  // Expires with the strip object; the raw pointer may be followed only while HasStrip is true.
  std::weak_ptr<void> stripToken;
  BannerView* view = nullptr;

  // At 3 pixels per dp, a 50 dp banner is 150 pixels high.
  float HeightPixels() const { return std::round(size.height * AdsStandIn::ScreenDensity()); }
  bool HasStrip() const { return strip && !stripToken.expired(); }

  // Puts the strip on screen (building it again if its scene was torn down) or takes it off.
  void Refresh() {
    bool want = loaded && !hidden && !destroyed;
    if (!want) {
      if (HasStrip()) strip->SetActive(false);
      return;
    }
    if (!HasStrip()) {
      Scene* overlay = World::OverlayScene();
      // Banners go below any full-screen card already shown.
      int index = 0;
      while (index < static_cast<int>(overlay->Roots().size()) && overlay->Roots()[index]->GetComponent<HouseBanner>())
        ++index;
      strip = overlay->AddRoot(HouseBanner::Build(position, size.height), index);
      stripToken = strip->Token();
    }
    strip->SetActive(true);
    World::MarkChanged();
  }

  void RemoveStrip() {
    if (HasStrip()) {
      strip->SetActive(false);
      strip->Destroy();
    }
    strip = nullptr;
    stripToken.reset();
  }
};

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position) : state(std::make_shared<State>()) {
  // FULL_WIDTH is replaced before the size is stored, so the getters and the strip work from the
  // resolved size before anything has loaded.
  if (size.width == AdSize::FULL_WIDTH)
    size = AdSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FULL_WIDTH);
  state->adUnitId = std::move(adUnitId);
  state->size = size;
  state->position = position;
  state->view = this;
}

BannerView::~BannerView() {
  Destroy();
  state->view = nullptr;
}

void BannerView::LoadAd(const AdRequest&) {
  if (state->destroyed) {
    Log::Warning("Ads stand-in: LoadAd on a destroyed banner (" + state->adUnitId + ")");
    return;
  }
  LoadAdError error;
  // The outcome is settled when the load is asked for; switches changed during the delay do not
  // alter it.
  bool fails = AdsStandIn::TakeLoadFailure(AdKind::Banner, state->adUnitId, error);
  std::weak_ptr<State> weak = state;
  AdsStandIn::Schedule(AdsStandIn::LoadDelay(AdKind::Banner), [weak, fails, error] {
    auto s = weak.lock();
    if (!s || s->destroyed || !s->view) return;
    BannerView* view = s->view;
    // A failed reload leaves the loaded flag alone, so a strip from an earlier load stays on
    // screen.
    if (fails) {
      Log::Info("Ads stand-in: banner load failed: " + error.ToString());
      view->OnBannerAdLoadFailed.Invoke(error);
      return;
    }
    s->loaded = true;
    s->Refresh();
    view->OnBannerAdLoaded.Invoke();
  });
}

void BannerView::Show() {
  state->hidden = false;
  state->Refresh();
}

// Also works before the load ends: the banner then loads and raises its event, but stays off
// screen until Show.
void BannerView::Hide() {
  state->hidden = true;
  state->Refresh();
}

void BannerView::Destroy() {
  if (state->destroyed) return;
  // Final: a pending load task sees this flag and raises nothing, and a later Show has no effect.
  state->destroyed = true;
  state->RemoveStrip();
}

float BannerView::GetHeightInPixels() const { return state->HeightPixels(); }
float BannerView::GetWidthInPixels() const { return std::round(state->size.width * AdsStandIn::ScreenDensity()); }
AdSize BannerView::GetAdSize() const { return state->size; }
AdPosition BannerView::GetPosition() const { return state->position; }
const std::string& BannerView::GetAdUnitId() const { return state->adUnitId; }
bool BannerView::IsLoaded() const { return state->loaded && !state->destroyed; }
bool BannerView::IsShowing() const {
  return state->loaded && !state->hidden && !state->destroyed && state->HasStrip() && state->strip->ActiveSelf();
}

}  // namespace Engine
