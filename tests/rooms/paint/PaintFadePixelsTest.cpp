// The paint fade draws pixel for pixel what it drew before it spoke the engine's material interface
// rather than Cairo: each case's frame is compared with a picture kept in data/paint-fade/, made by
// the renderer when the material drew into a Cairo context itself. Cases cover a plain colour and a
// picture, a wide rectangle (the front runs along the picture's own diagonal, not a square's), a
// rotated one (the mask follows the object's transform) and the patch around a touch.
//
// KARV_WRITE_PAINT_FADE_PICTURES=1 writes the pictures instead of comparing, for a deliberate change
// of how the fade looks: look at them before committing.
#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "rooms/paint/gadgets/PaintFadeMaterial.h"
#include "engine/ui/Image.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;

namespace {

struct FadeCase {
  const char* name;  // the picture's file name
  const char* sprite;
  float x, y, w, h, rotation;
  float position, pointX, pointY, alpha;  // pointX < 0: no touch point
};

const FadeCase CASES[] = {
    {"colour-wide", "", 10, 40, 180, 110, 0, 0.35f, -1, 0, 1},
    {"colour-front", "", 30, 10, 140, 180, 0, 0.7f, -1, 0, 0.8f},
    {"picture-rotated", "art/quadrants.svg", 40, 30, 130, 100, 23, 0.5f, -1, 0, 1},
    {"picture-touch", "art/quadrants.svg", 20, 20, 160, 150, 0, 0, 0.3f, 0.65f, 0.9f},
};

std::string PicturePath(const FadeCase& c) {
  return std::string(PROJECT_SOURCE_TREE) + "/tests/rooms/paint/data/paint-fade/" + c.name + ".png";
}

struct PaintFadePixels : RenderFixture {
  void SetUp() override {
    RenderFixture::SetUp();
    Paint::RegisterPaintFadeMaterial(renderer->Materials());
  }
  void Draw(const FadeCase& c) {
    SceneObject* o = Place("Coat", c.x, c.y, c.w, c.h);
    o->Rect().SetLocalRotation(c.rotation);
    auto* image = o->AddComponent<Image>();
    image->SetSprite(c.sprite);
    if (!*c.sprite) image->SetColor(Color(0.85f, 0.3f, 0.2f));
    image->SetMaterial(Paint::PAINT_FADE_MATERIAL);
    image->SetMaterialFloat("_FadePosition", c.position);
    if (c.pointX >= 0) {
      image->SetMaterialFloat("_FadePositionX", c.pointX);
      image->SetMaterialFloat("_FadePositionY", c.pointY);
    }
    image->SetMaterialFloat("_FadeAlpha", c.alpha);
    renderer->Render();
  }
};

TEST_F(PaintFadePixels, TheFadeDrawsTheSamePixelsAsBefore) {
  const bool write = std::getenv("KARV_WRITE_PAINT_FADE_PICTURES") != nullptr;
  for (const FadeCase& c : CASES) {
    SCOPED_TRACE(c.name);
    Draw(c);
    const std::string path = PicturePath(c);
    if (write) {
      ASSERT_TRUE(renderer->SavePng(path)) << path;
    } else {
      cairo_surface_t* kept = cairo_image_surface_create_from_png(path.c_str());
      ASSERT_EQ(cairo_surface_status(kept), CAIRO_STATUS_SUCCESS) << path;
      ASSERT_EQ(cairo_image_surface_get_width(kept), renderer->Width());
      ASSERT_EQ(cairo_image_surface_get_height(kept), renderer->Height());
      cairo_surface_flush(kept);
      int differing = 0, firstX = -1, firstY = -1;
      for (int y = 0; y < renderer->Height(); ++y) {
        auto* keptRow = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(kept) +
                                                               y * cairo_image_surface_get_stride(kept));
        auto* drawnRow = reinterpret_cast<const std::uint32_t*>(renderer->Pixels() + y * renderer->Stride());
        for (int x = 0; x < renderer->Width(); ++x)
          if ((keptRow[x] | 0xff000000u) != (drawnRow[x] | 0xff000000u) && differing++ == 0) firstX = x, firstY = y;
      }
      cairo_surface_destroy(kept);
      EXPECT_EQ(differing, 0) << "pixels unlike " << path << ", the first at (" << firstX << ", " << firstY << ")";
    }
    // The next case on a fresh stage.
    TearDown();
    SetUp();
  }
}

}  // namespace
