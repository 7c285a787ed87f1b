// A letterboxing canvas keeps the stage's shape on any screen, and a tap lands on what is drawn under it.

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;

namespace {
const Color RED(1, 0, 0), WHITE(1, 1, 1);

// A 100 x 200 stage: white paper, a red button at its lower-left corner and a wide strip at its top
// that sticks out past both sides (it must stop at the stage's edge).
struct Letterbox : RenderFixture {
  SceneObject* canvas = nullptr;
  void SetUp() override {
    RenderFixture::SetUp();
    Input::Reset();
    canvas = scene->CreateRoot("Canvas");
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->mode = CanvasScaler::Mode::Fit;
    scaler->referenceResolution = {100, 200};
    scaler->letterbox = true;
    SceneObject* paper = canvas->AddChild("Paper");
    paper->Rect().SetAnchors({0, 0}, {1, 1});
    paper->Rect().SetSizeDelta({0, 0});
    paper->AddComponent<Image>()->SetColor(WHITE);
    Place("Button", 0, 0, 50, 50, canvas)->AddComponent<Image>()->SetColor(RED);
    Place("Strip", -100, 180, 300, 20, canvas)->AddComponent<Image>()->SetColor(RED);
  }
  void Resize(int w, int h) {
    Screen::SetSize(w, h);
    World::UpdateComponents();  // the scaler refits as it does every frame
    renderer->Render();
  }
  std::string HitAt(int x, int y) {
    Graphic* g = Input::Raycast(Input::WindowToWorld({x + 0.5f, y + 0.5f}));
    return g ? g->Object()->Name() : "-";
  }
};
}  // namespace

TEST_F(Letterbox, TheStageKeepsItsShapeAndTapsLandOnWhatIsDrawn) {
  struct Case {
    int w, h;
    Rect stage;  // where the stage is drawn, in frame pixels from the top-left
  } cases[] = {
      {100, 200, {0, 0, 100, 200}},    // the design size: no bars
      {300, 200, {100, 0, 100, 200}},  // wider: bars at the sides
      {200, 600, {0, 100, 200, 400}},  // taller: twice the size, bars above and below
      {50, 300, {0, 100, 50, 100}},    // narrower than the design: half the size
  };
  for (const Case& c : cases) {
    Resize(c.w, c.h);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    ASSERT_TRUE(SaveSnapshot("letterbox_" + std::to_string(c.w) + "x" + std::to_string(c.h)));
    Rect drawn = canvas->Rect().WorldBounds();
    EXPECT_EQ(drawn.x, c.stage.x);
    EXPECT_EQ(c.h - drawn.YMax(), c.stage.y);
    EXPECT_EQ(drawn.Size(), c.stage.Size());
    // Every few pixels: black bars take no tap, paper is the paper, red is the button or the strip.
    int mismatches = 0;
    for (int y = 1; y < c.h; y += 7)
      for (int x = 1; x < c.w; x += 7) {
        Color px = At(x, y);
        std::string hit = HitAt(x, y);
        bool inStage = c.stage.Contains({x + 0.5f, y + 0.5f});
        std::string expected = !inStage ? "-" : px.g > 0.5f ? "Paper" : (hit == "Strip" ? "Strip" : "Button");
        if (!inStage && px.r + px.g + px.b > 0.1f) ++mismatches;  // something drawn in a bar
        if (hit != expected) ++mismatches;
      }
    EXPECT_EQ(mismatches, 0);
    ExpectColor(At(static_cast<int>(c.stage.x + 1), static_cast<int>(c.stage.YMax() - 1)), RED, "the button's corner");
  }
}
