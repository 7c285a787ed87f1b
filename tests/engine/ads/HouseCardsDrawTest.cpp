#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/ads/AdsStandIn.h"
#include "engine/ads/BannerView.h"
#include "engine/ads/FullScreenAd.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "tests/engine/ads/AdsFixture.h"

using namespace Engine;

namespace {

// The cards as the player sees them: drawn by the real renderer over a game scene.
struct HouseCardsDraw : AdsFixture {
  HouseCardsDraw() : AdsFixture(540, 1170) {}
  void SetUp() override {
    AdsFixture::SetUp();
    // A game scene loaded before and one loaded after the cards: both stay below them.
    for (const char* name : {"Before", "After"}) {
      auto scene = std::make_unique<Scene>(name);
      SceneObject* o = scene->CreateRoot("Red");
      o->Rect().SetAnchors({0, 0}, {1, 1});
      o->Rect().SetSizeDelta({0, 0});
      o->AddComponent<Image>()->SetColor({1, 0, 0, 1});
      if (std::string(name) == "After") ShowCards();
      World::AddScene(std::move(scene));
    }
  }
  void ShowCards() {
    banner = std::make_unique<BannerView>(
        "unit", AdSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FULL_WIDTH), AdPosition::Top);
    banner->LoadAd(AdRequest());
    RewardedAd::Load("unit", AdRequest(), [this](std::shared_ptr<RewardedAd> a, const auto&) { ad = a; });
    Frame();
    ASSERT_NE(ad, nullptr);
    ad->Show([](const Reward&) {});
    Frame();
  }
  static void Save(Renderer& r, const char* name) {
    if (const char* dir = std::getenv("KARV_TEST_PNG_DIR")) r.SavePng(std::string(dir) + "/" + name);
  }
  static bool Near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.06f && std::abs(a.g - b.g) < 0.06f && std::abs(a.b - b.b) < 0.06f;
  }

  std::unique_ptr<BannerView> banner;
  std::shared_ptr<RewardedAd> ad;
};

TEST_F(HouseCardsDraw, CardsCoverTheGameWhateverSceneCameLater) {
  Renderer renderer;
  renderer.Render();
  Save(renderer, "house-rewarded.png");
  const Color red{1, 0, 0, 1};
  const Color paper{0xfb / 255.0f, 0xf8 / 255.0f, 0xf1 / 255.0f, 1};
  const Color outline{0x3b / 255.0f, 0x30 / 255.0f, 0x29 / 255.0f, 1};
  // The dim layer over the game: no plain red left around the card.
  for (auto [x, y] : {std::pair{5, 1000}, std::pair{535, 1165}, std::pair{270, 1100}})
    EXPECT_FALSE(Near(renderer.PixelAt(x, y), red)) << x << "," << y;
  // The card itself, in paper colour, at the middle of the screen (left of the picture).
  EXPECT_TRUE(Near(renderer.PixelAt(120, 585), paper)) << renderer.PixelAt(120, 585).ToHex();

  // After the reward the close button shows in the card's top-right corner and closes the card.
  Time::Advance(5'000'000'000LL);
  World::UpdateComponents();
  SceneObject* close = AdsStandIn::ShownCard()->Find("Card/Close");
  ASSERT_TRUE(close->ActiveInHierarchy());
  Vector2 c = close->Rect().WorldBounds().Center();
  renderer.Render();
  Save(renderer, "house-rewarded-done.png");
  // Left of the cross, on the dark disc.
  Color disc = renderer.PixelAt(static_cast<int>(c.x) - 15, 1170 - static_cast<int>(c.y));
  EXPECT_TRUE(Near(disc, outline)) << disc.ToHex();

  ad->Destroy();
  Frame();
  renderer.Render();
  Save(renderer, "house-banner.png");
  // The game shows again, below the banner strip at the top.
  EXPECT_TRUE(Near(renderer.PixelAt(270, 600), red));
  float strip = banner->GetHeightInPixels();
  EXPECT_FALSE(Near(renderer.PixelAt(400, static_cast<int>(strip / 2)), red));
  EXPECT_TRUE(Near(renderer.PixelAt(400, static_cast<int>(strip) + 2), red));
}

}  // namespace
