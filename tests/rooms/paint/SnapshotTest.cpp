// A whole little scene as the game would compose it, saved as PNG so that a person can look at it
// (with KEEP_TEST_FILES set); the assertions check that each part landed where it belongs.
#include "rooms/paint/gadgets/PaintFadeMaterial.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;

// Composes a door scene from SVG sprites, a faded coat of paint, a caption band with marked-up
// text, a radial ring and a polyline, then renders and samples it. Layout positions count up from
// the bottom edge, while the sampled rows count down from the top. Ring and stroke are drawn for
// the eye only; no assertion samples them.
TEST_F(RenderFixture, DoorSceneSnapshot) {
  Screen::SetSize(360, 640);
  Paint::RegisterPaintFadeMaterial(renderer->Materials());
  renderer->SetBackground(Color(0xef / 255.0f, 0xe6 / 255.0f, 0xd8 / 255.0f));
  SceneObject* face = Place("Door", 0, 0, 360, 640);
  face->AddComponent<Image>()->SetSprite("art/door.svg#Wall");
  // Element pictures placed at their document bounds (document y runs down, layout y up).
  auto placeElement = [&](const char* name, const char* sprite, SceneObject* parent) {
    Rect b;
    // EXPECT rather than ASSERT, because a fatal assertion needs a void function and this lambda
    // returns the image.
    EXPECT_TRUE(SvgLibrary::Instance().Bounds(sprite, b)) << sprite;
    // Flips the y axis: document y 100 with height 50 ends at 150, so the bottom edge lands at
    // layout y 490.
    SceneObject* o = Place(name, b.x, 640 - b.YMax(), b.width, b.height, parent);
    auto* image = o->AddComponent<Image>();
    image->SetSprite(sprite);
    return image;
  };
  placeElement("Base", "art/door.svg#Base", face);
  Image* paint = placeElement("PaintRed", "art/door.svg#PaintRed", face);
  paint->SetMaterial(Paint::PAINT_FADE_MATERIAL);
  paint->SetMaterialFloat("_FadePosition", 0.55f);

  SceneObject* band = Place("Caption", 20, 20, 320, 110, face);
  auto* bandImage = band->AddComponent<Image>();
  bandImage->SetColor(Color(0x0d / 255.0f, 0x14 / 255.0f, 0x30 / 255.0f, 0.85f));
  SceneObject* caption = Place("Text", 12, 8, 296, 94, band);
  auto* text = caption->AddComponent<Text>();
  text->SetText(
      "ドアに<color=#d8453b>赤い</color>ペンキを塗った。<b>Painted</b> the door <i>red</i> & <size=16>small</size> < "
      "3");
  text->SetFontSize(22);
  text->SetColor(Color(1, 1, 1));
  text->SetAlignment(TextAnchor::MiddleCenter);

  SceneObject* ring = Place("Ring", 280, 560, 60, 60, face);
  auto* ringImage = ring->AddComponent<Image>();
  ringImage->SetColor(Color(0xe0 / 255.0f, 0x70 / 255.0f, 0x3a / 255.0f));
  ringImage->SetFillMethod(Image::FillMethod::Radial360);
  ringImage->SetFillAmount(0.7f);

  auto* stroke = Place("Stroke", 20, 560, 200, 60, face)->AddComponent<LineRenderer>();
  stroke->SetColor(Color(0x2f / 255.0f, 0x6f / 255.0f, 0xd1 / 255.0f));
  stroke->SetWidth(6);
  stroke->SetPoints({{10, 10}, {60, 50}, {110, 15}, {190, 45}});

  ASSERT_TRUE(SaveSnapshot("render_door_snapshot"));

  // The band covers rows 510 to 620. Row 500 is just above it, and x 30 is inside it but left of
  // the text box, which starts at 32.
  Color door = At(120, 150), bare = At(250, 500), caption_ = At(30, 600);
  EXPECT_GT(door.r, 0.75f) << "painted part of the door is red";
  EXPECT_LT(door.g, 0.4f);
  EXPECT_GT(bare.g, 0.45f) << "unpainted part still wood";
  EXPECT_LT(caption_.r, 0.2f) << "dark caption band";
  int white = 0;
  for (int y = 530; y < 610; ++y)
    for (int x = 40; x < 320; ++x) white += At(x, y).b > 0.9f;
  // The band's blue stays far below 0.9 and the red word's is 0x3b, so neither adds to the count.
  EXPECT_GT(white, 500) << "caption text drawn";
}
