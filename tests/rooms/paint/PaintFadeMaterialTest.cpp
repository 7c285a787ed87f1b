// The game's paint-fade material, drawn by the platform's renderer once the game registers it.
#include "rooms/paint/gadgets/PaintFadeMaterial.h"
#include "engine/ui/Image.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;

namespace {
const Color BLACK(0, 0, 0), RED(1, 0, 0), WHITE(1, 1, 1);

struct PaintFade : RenderFixture {
  void SetUp() override {
    // The base set-up runs first because the next line reaches the material registry through the
    // fixture's renderer.
    RenderFixture::SetUp();
    Paint::RegisterPaintFadeMaterial(renderer->Materials());
  }
  // With an empty sprite the image draws as a plain white rectangle, so the ink and colour checks
  // measure the fade alone and not a picture.
  Image* AddImage(SceneObject* o, const std::string& sprite = "") {
    auto* image = o->AddComponent<Image>();
    image->SetSprite(sprite);
    return image;
  }
};
}  // namespace

TEST_F(PaintFade, PaintFadeRevealsProgressivelyFromTheUpperLeft) {
  Image* image = AddImage(Place("Coat", 0, 0, 200, 200));
  image->SetMaterial("paint-fade");
  // Position 0 must leave no ink, which sets this to 0. From 0.2 on, each frame then has to show
  // strictly more ink than the one before.
  int previous = -1;
  for (float position : {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}) {
    image->SetMaterialFloat("_FadePosition", position);
    renderer->Render();
    int ink = InkAll();
    if (position == 0) EXPECT_EQ(ink, 0) << "nothing painted at 0";
    else EXPECT_GT(ink, previous) << "more paint at " << position;
    if (position == 1) ExpectColor(At(199, 199), WHITE, "fully painted at 1, even the far corner");
    // The comparison is exact because the loop takes its value from the same literal. At 0.4 the
    // front lies between the two sampled corners of the 200-pixel square.
    if (position == 0.4f) {
      EXPECT_GT(At(5, 5).r, 0.9f) << "upper-left corner painted first";
      ExpectColor(At(195, 195), BLACK, "lower-right corner still bare");
    }
    previous = ink;
  }
  // The position is still 1 from the last pass of the loop, so the whole square is painted and
  // only alpha changes: white at 0.5 over black gives 0.5 in each channel.
  image->SetMaterialFloat("_FadeAlpha", 0.5f);
  renderer->Render();
  ExpectColor(At(100, 100), Color(0.5f, 0.5f, 0.5f), "_FadeAlpha multiplies alpha");
}

TEST_F(PaintFade, PaintFadeAroundAPointFollowsTheTouch) {
  Image* image = AddImage(Place("Heat", 0, 0, 200, 200), "art/quadrants.svg");
  image->SetMaterial("paint-fade");
  // The point is given in fractions of the rectangle with y counted upwards, while At counts
  // pixels down from the top. So 0.25 * 200 = 50 across, and (1 - 0.75) * 200 = 50 down, which is
  // the pixel checked below.
  image->SetMaterialFloat("_FadePositionX", 0.25f);  // from the lower-left corner
  image->SetMaterialFloat("_FadePositionY", 0.75f);
  renderer->Render();
  ExpectColor(At(50, 50), RED, "under the finger (upper-left quadrant)");
  ExpectColor(At(170, 170), BLACK, "far away");
  image->SetMaterialFloat("_FadeAlpha", 0);
  renderer->Render();
  EXPECT_EQ(InkAll(), 0) << "nothing while the heat is off";
}
