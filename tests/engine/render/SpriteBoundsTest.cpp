// The bounds of an element of an SVG document (a scene object's sprite-rect, a picture's size) are
// the tight box of what it draws in the document's coordinates: strokes included, through rotated
// and nested transforms, never reaching to the document's corner for a stroke; a transparent frame
// still counts, and a region that paints nothing keeps its shape's box.
#include "engine/ui/Image.h"
#include "engine/ui/SpriteInfo.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;

namespace {

// What is drawn is measured on a recording in quarters of a unit, rounded outwards.
constexpr float SLACK = 0.25f + 1e-3f;

struct BoundsCase {
  const char* id;
  Rect drawn;  // exact, as the art says
};

const BoundsCase CASES[] = {
    {"Line", Rect(40, 45, 100, 10)},
    {"MovedLine", Rect(215, 115, 90, 10)},
    {"Turned", Rect(300 - 28.2843f, 200 - 28.2843f, 56.5685f, 56.5685f)},
    {"Nested", Rect(10, 200, 44.641f, 37.3205f)},
    {"Cell", Rect(150, 0, 80, 80)},
    {"TapRect", Rect(10, 250, 60, 30)},
};

TEST_F(RenderFixture, AnElementsBoundsAreTheTightBoxOfWhatItDraws) {
  for (const BoundsCase& c : CASES) {
    SCOPED_TRACE(c.id);
    Rect b;
    ASSERT_TRUE(SpriteInfo::Bounds(std::string("art/drawn.svg#") + c.id, b));
    const Rect& d = c.drawn;
    // Covers what is drawn, and hardly more.
    EXPECT_LE(b.x, d.x + 1e-3f);
    EXPECT_LE(b.y, d.y + 1e-3f);
    EXPECT_GE(b.XMax(), d.XMax() - 1e-3f);
    EXPECT_GE(b.YMax(), d.YMax() - 1e-3f);
    EXPECT_GE(b.x, d.x - SLACK);
    EXPECT_GE(b.y, d.y - SLACK);
    EXPECT_LE(b.XMax(), d.XMax() + SLACK);
    EXPECT_LE(b.YMax(), d.YMax() + SLACK);
  }
  Rect plain;
  ASSERT_TRUE(SpriteInfo::Bounds("art/shapes.svg#Blue", plain));
  EXPECT_EQ(plain, Rect(120, 10, 70, 80)) << "what librsvg measures right stays exact";
}

TEST_F(RenderFixture, AStrokedLineDrawnIntoItsBoundsFillsThePicture) {
  // The line's picture at one pixel a unit: its ink fills the rectangle, none of it lost.
  Rect b;
  ASSERT_TRUE(SpriteInfo::Bounds("art/drawn.svg#Line", b));
  SceneObject* o = Place("Line", 50, 100, b.width, b.height);
  auto* image = o->AddComponent<Image>();
  image->SetSprite("art/drawn.svg#Line");
  image->SetColor(Color(1, 1, 1));
  renderer->SetBackground(Color(0, 0, 0));
  renderer->Render();
  EXPECT_EQ(InkAll(), 100 * 10);
}

}  // namespace
