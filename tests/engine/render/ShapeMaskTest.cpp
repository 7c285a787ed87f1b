// Shape masks: what is drawn below one and what a tap there reaches agree.

#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ShapeMask.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;

namespace {
const Color BLACK(0, 0, 0), RED(1, 0, 0), GREEN(0, 1, 0);

struct ShapeMaskTest : RenderFixture {
  SceneObject* back = nullptr;
  SceneObject* window = nullptr;
  SceneObject* inside = nullptr;
  ShapeMask* mask = nullptr;

  // A green backdrop; over it a 200 x 200 window masked by `sprite`, holding a red picture that takes taps.
  void Build(const std::string& sprite) {
    Input::Reset();
    back = Place("Back", 0, 0, 200, 200);
    back->AddComponent<Image>()->SetColor(GREEN);
    window = Place("Window", 0, 0, 200, 200);
    mask = window->AddComponent<ShapeMask>();
    mask->SetSprite(sprite);
    inside = Place("Inside", 0, 0, 200, 200, window);
    inside->AddComponent<Image>()->SetColor(RED);
  }
  // What a tap at a frame pixel (top-left origin) would hit.
  std::string HitAt(int x, int y) {
    Graphic* g = Input::Raycast(Input::WindowToWorld({static_cast<float>(x), static_cast<float>(y)}));
    return g ? g->Object()->Name() : "-";
  }
};
}  // namespace

TEST_F(ShapeMaskTest, ChildrenShowAndTakeTapsOnlyWhereTheShapeIs) {
  Build("art/mask.svg#Porthole");
  ASSERT_TRUE(SaveSnapshot("shape_mask_porthole"));
  struct Case {
    int x, y;
    Color drawn;
    const char* hit;
  } cases[] = {
      {100, 100, RED, "Inside"},  // the middle of the disc
      {100, 5, RED, "Inside"},    // just inside its top edge
      {5, 5, GREEN, "Back"},      // the corner, outside the disc: the backdrop shows and takes the tap
      {195, 195, GREEN, "Back"}, {30, 30, RED, "Inside"},  // inside, near the diagonal edge (0.29 of the side)
      {22, 22, GREEN, "Back"},                             // just outside it
  };
  for (const Case& c : cases) {
    std::string where = std::to_string(c.x) + "," + std::to_string(c.y);
    ExpectColor(At(c.x, c.y), c.drawn, where.c_str());
    EXPECT_EQ(HitAt(c.x, c.y), c.hit) << where;
  }

  // The shape follows its object's rectangle: squashed to the lower half, the disc is an ellipse.
  window->Rect().SetSizeDelta({200, 100});
  inside->Rect().SetSizeDelta({200, 100});
  renderer->Render();
  ExpectColor(At(100, 150), RED, "middle of the ellipse");
  ExpectColor(At(100, 60), GREEN, "above the ellipse");
  EXPECT_EQ(HitAt(100, 150), "Inside");
  EXPECT_EQ(HitAt(10, 110), "Back");
}

TEST_F(ShapeMaskTest, AnOddOutlineAndMasksInsideMasks) {
  Build("art/mask.svg#Star");
  // A rectangle mask over the star's right half: both apply.
  window->Rect().SetSizeDelta({200, 200});
  SceneObject* outer = Place("Outer", 100, 0, 100, 200);
  window->SetParent(outer);
  window->Rect().SetAnchoredPosition({-100, 0});
  outer->AddComponent<RectMask>();
  ASSERT_TRUE(SaveSnapshot("shape_mask_star"));
  ExpectColor(At(100, 10), RED, "the top point of the star");
  ExpectColor(At(150, 20), GREEN, "beside the top point");
  ExpectColor(At(50, 100), GREEN, "left half: outside the rectangle mask");
  ExpectColor(At(150, 100), RED, "right arm of the star");
  EXPECT_EQ(HitAt(150, 20), "Back");
  EXPECT_EQ(HitAt(150, 100), "Inside");
  EXPECT_EQ(HitAt(50, 100), "Back");
}

TEST_F(ShapeMaskTest, AnUnknownShapeShowsNothingBelowAndTakesNoTaps) {
  LogCapture capture;
  Build("art/mask.svg#NoSuchShape");
  renderer->Render();
  renderer->Render();
  ExpectColor(At(100, 100), GREEN, "nothing of the window");
  EXPECT_EQ(HitAt(100, 100), "Back");
  EXPECT_EQ(capture.Count(LogLevel::Error), 1) << "reported once\n" << capture.Dump();
  EXPECT_TRUE(capture.Contains("NoSuchShape"));
}
