/*
 * Draws small scenes into a 200 x 200 frame and checks pixels, counts of lit pixels, log lines and
 * cache sizes for images, materials, masks and stroked lines. A test places objects with Place,
 * sets their components, calls Render, then samples the frame through At and Ink. Placement runs
 * upwards from the lower-left corner while At and Ink count rows downwards from the top, so an
 * object at y 0 with height 100 shows in rows 100..199. The unlit background is black, which is
 * why transparency shows as a darker colour.
 */
#include <filesystem>

#include "engine/core/Time.h"
#include "engine/render/SurfaceCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SpriteInfo.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;

namespace {
const Color BLACK(0, 0, 0), RED(1, 0, 0), GREEN(0, 1, 0), BLUE(0, 0, 1), YELLOW(1, 1, 0), WHITE(1, 1, 1);

struct ImageDrawing : RenderFixture {
  // An empty sprite name gives a solid rectangle in the image's colour, which the pixel-counting
  // tests rely on. The default WHITE multiplies to nothing, so a sprite keeps its own colours.
  Image* AddImage(SceneObject* o, const std::string& sprite = "", Color color = WHITE) {
    auto* image = o->AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    return image;
  }
};
}  // namespace

TEST_F(ImageDrawing, WholeDocumentIsStretchedIntoTheRectangle) {
  // The 200 x 100 document in the lower half of the frame: device rows 100..199.
  AddImage(Place("Shapes", 0, 0, 200, 100), "art/shapes.svg");
  renderer->Render();
  // A device row here is 100 plus the document's y, so (40, 140) is document point (40, 40), the
  // centre of Red.
  ExpectColor(At(40, 140), RED, "inside Red");
  ExpectColor(At(150, 150), BLUE, "inside Blue");
  ExpectColor(At(5, 105), BLACK, "transparent part of the document");
  ExpectColor(At(100, 50), BLACK, "above the picture");
  // Rectangle edges land on the document's coordinates: Red spans x 10..70, y 20..60 of the document.
  ExpectColor(At(11, 121), RED, "just inside Red's corner");
  ExpectColor(At(8, 121), BLACK, "just left of Red");
}

TEST_F(ImageDrawing, ElementSpriteDrawsOnlyThatElementIntoItsBounds) {
  Rect bounds;
  ASSERT_TRUE(SpriteInfo::Bounds("art/shapes.svg#Blue", bounds));
  // Bounds are in document coordinates: Blue spans x 120..190 and y 10..90 there, wherever an
  // object later shows it.
  EXPECT_EQ(bounds, Rect(120, 10, 70, 80));
  ASSERT_TRUE(SpriteInfo::Bounds("art/shapes.svg", bounds));
  EXPECT_EQ(bounds, Rect(0, 0, 200, 100));
  ASSERT_TRUE(SpriteInfo::Bounds("art/quadrants.svg", bounds)) << "size from the view box";
  EXPECT_EQ(bounds, Rect(0, 0, 100, 100));

  AddImage(Place("Blue", 10, 10, 70, 80), "art/shapes.svg#Blue");
  renderer->Render();
  // The object covers columns 10..79 and rows 110..189, so the four corner samples sit one pixel
  // in from the edges.
  for (auto [x, y] : {std::pair{11, 111}, {78, 111}, {11, 188}, {78, 188}, {45, 150}})
    ExpectColor(At(x, y), BLUE, "inside");
  // The exact count of 5600 holds because the edges fall on whole pixels; a half-pixel shift would
  // light a soft border and change it.
  EXPECT_EQ(Ink(0, 0, 200, 200), 70 * 80) << "nothing of Red, nothing outside";
}

TEST_F(ImageDrawing, PreserveAspectCentresThePicture) {
  // Blue is 70 x 80, so the height of 80 limits the scale to 1 and the spare width of 130 splits
  // into margins of 65.
  Image* image = AddImage(Place("Blue", 0, 0, 200, 80), "art/shapes.svg#Blue");
  image->SetPreserveAspect(true);
  renderer->Render();
  // 70 x 80 fitted into 200 x 80: 70 wide, centred at x 65..135.
  ExpectColor(At(100, 160), BLUE, "centre");
  ExpectColor(At(60, 160), BLACK, "left margin");
  ExpectColor(At(140, 160), BLACK, "right margin");
}

TEST_F(ImageDrawing, ColourTintsAndAlphasMultiply) {
  // The expected colour is the product of image colour, image alpha, both group alphas and the
  // button's tint, seen over black. For the nested groups, red 1 x 0.5 x 0.5 leaves 0.25.
  struct Case {
    const char* name;
    Color imageColor;
    float groupAlpha, innerGroupAlpha;
    bool disabledButton;
    Color expected;
  } cases[] = {
      {"plain colour", Color(0, 1, 0), 1, 1, false, GREEN},
      {"image alpha", Color(1, 1, 1, 0.5f), 1, 1, false, Color(0.5f, 0.5f, 0.5f)},
      {"nested groups", Color(1, 0, 0), 0.5f, 0.5f, false, Color(0.25f, 0, 0)},
      {"disabled button tint", WHITE, 1, 1, true, Color(0.39f, 0.39f, 0.39f)},
  };
  for (const Case& c : cases) {
    // Each case starts from an emptied world, so a picture from the case before cannot show
    // through a half-transparent one. The scene member is set to the new scene before objects are
    // placed.
    World::Clear();
    scene = World::AddScene(std::make_unique<Scene>("Tint"));
    SceneObject* outer = Place("Outer", 0, 0, 200, 200);
    outer->AddComponent<CanvasGroup>()->SetAlpha(c.groupAlpha);
    // The groups are nested rather than put on one object, so the test sees alpha gathered over
    // more than one ancestor.
    SceneObject* inner = Place("Inner", 0, 0, 200, 200, outer);
    inner->AddComponent<CanvasGroup>()->SetAlpha(c.innerGroupAlpha);
    SceneObject* o = Place("Picture", 50, 50, 100, 100, inner);
    AddImage(o, "", c.imageColor);
    if (c.disabledButton) o->AddComponent<Button>()->SetInteractable(false);
    renderer->Render();
    ExpectColor(At(100, 100), c.expected, c.name);
  }
}

TEST_F(ImageDrawing, ButtonTintColoursTheSprite) {
  SceneObject* o = Place("Shapes", 0, 0, 200, 100);
  AddImage(o, "art/shapes.svg");
  auto* button = o->AddComponent<Button>();
  // The tint multiplies channel by channel: red (1, 0, 0) becomes (0.5, 0, 0), while blue has no
  // red to lose and stays as it was.
  button->normalColor = Color(0.5f, 1, 1, 1);
  renderer->Render();
  ExpectColor(At(40, 140), Color(0.5f, 0, 0), "red halved");
  ExpectColor(At(150, 150), BLUE, "blue untouched");
}

TEST_F(ImageDrawing, InactiveObjectsAndDisabledComponentsDrawNothing) {
  SceneObject* parent = Place("Parent", 0, 0, 200, 200);
  // The child is active itself and is hidden only through its parent, unlike the next image, whose
  // own component is switched off.
  AddImage(Place("Child", 0, 0, 100, 100, parent));
  Image* disabled = AddImage(Place("Disabled", 100, 100, 100, 100));
  disabled->SetEnabled(false);
  parent->SetActive(false);
  Place("Invisible", 0, 100, 100, 100)->AddComponent<InvisibleGraphic>()->SetColor(WHITE);
  renderer->Render();
  EXPECT_EQ(InkAll(), 0);
  // Only the child's 100 x 100 pixels come back; the disabled image and the InvisibleGraphic still
  // add nothing, although the latter is white.
  parent->SetActive(true);
  renderer->Render();
  EXPECT_EQ(InkAll(), 100 * 100);
}

TEST_F(ImageDrawing, RotationTurnsThePictureAboutItsPivot) {
  SceneObject* o = Place("Quadrants", 50, 50, 100, 100);
  o->Rect().SetPivot({0.5f, 0.5f});
  // The anchored position places the pivot, so once the pivot is the centre it has to become (100,
  // 100) for the square to cover 50..150 again.
  o->Rect().SetAnchoredPosition({100, 100});
  AddImage(o, "art/quadrants.svg");
  renderer->Render();
  ExpectColor(At(75, 75), RED, "upright: red at the top-left");
  o->Rect().SetLocalRotation(90);  // counter-clockwise
  renderer->Render();
  ExpectColor(At(75, 125), RED, "turned: red at the bottom-left");
  ExpectColor(At(75, 75), GREEN, "turned: green at the top-left");
  ExpectColor(At(125, 125), BLUE, "turned: blue at the bottom-right");
  ExpectColor(At(125, 75), YELLOW, "turned: yellow at the top-right");
}

TEST_F(ImageDrawing, ScaleOfAnAncestorScalesThePicture) {
  SceneObject* canvas = Place("Canvas", 0, 0, 100, 100);
  // The scale grows from the canvas's lower-left corner, so the 100 x 100 picture fills the frame.
  // Unscaled it would cover only columns 0..99 of rows 100..199, and both samples would miss it.
  canvas->Rect().SetLocalScale(2);
  AddImage(Place("Quadrants", 0, 0, 100, 100, canvas), "art/quadrants.svg");
  renderer->Render();
  ExpectColor(At(10, 10), RED, "top-left");
  ExpectColor(At(190, 190), YELLOW, "bottom-right");
}

TEST_F(ImageDrawing, RectMaskClipsDescendantsEvenWhenRotated) {
  SceneObject* viewport = Place("Viewport", 0, 0, 50, 50);
  viewport->AddComponent<RectMask>();
  SceneObject* child = Place("Content", 0, 0, 200, 200, viewport);
  AddImage(child);
  renderer->Render();
  // The content is 200 x 200, but only the viewport's 50 x 50 in the lower-left corner shows:
  // columns 0..49, rows 150..199.
  EXPECT_EQ(InkAll(), 50 * 50);
  ExpectColor(At(25, 175), WHITE, "inside the mask");

  // A mask is a rectangle of its own object: turning it turns the clip.
  viewport->Rect().SetPivot({0.5f, 0.5f});
  viewport->Rect().SetAnchoredPosition({100, 100});
  // Half the diagonal of a 50-unit square is about 35.4, so a point 34 above the centre lies
  // inside the turned clip. The point 24 left and 24 up was inside the upright square, but 24 + 24
  // = 48 puts it outside the diamond.
  viewport->Rect().SetLocalRotation(45);
  renderer->Render();
  ExpectColor(At(100, 100), WHITE, "centre");
  ExpectColor(At(100, 66), WHITE, "a corner of the diamond, once square's half-diagonal up");
  ExpectColor(At(76, 76), BLACK, "the square's old corner");
}

TEST_F(ImageDrawing, RadialFillShowsAPieClockwiseFromTheTop) {
  Image* image = AddImage(Place("Ring", 50, 50, 100, 100));
  image->SetFillMethod(Image::FillMethod::Radial360);
  struct Sample {
    int x, y;
    const char* where;
  };
  // The samples lie 30 pixels across and 30 up or down from the centre (100, 100), in the middle
  // of their quadrants and well away from the edges of the pie.
  const Sample upperRight{130, 70, "upper right"}, lowerRight{130, 130, "lower right"},
      lowerLeft{70, 130, "lower left"}, upperLeft{70, 70, "upper left"};
  // A quarter fill is a 90-degree slice starting at the top, so 0.25 shows the upper right when
  // clockwise and the upper left when not. The amounts 0 and 1 check the empty and the whole
  // picture.
  struct Case {
    float amount;
    bool clockwise;
    std::vector<Sample> shown, hidden;
  } cases[] = {
      {0.25f, true, {upperRight}, {lowerRight, lowerLeft, upperLeft}},
      {0.5f, true, {upperRight, lowerRight}, {lowerLeft, upperLeft}},
      {1.0f, true, {upperRight, lowerRight, lowerLeft, upperLeft}, {}},
      {0.25f, false, {upperLeft}, {upperRight, lowerRight, lowerLeft}},
      {0.0f, true, {}, {upperRight, lowerRight, lowerLeft, upperLeft}},
  };
  // One image serves all cases, so both the amount and the direction are set each time and nothing
  // carries over.
  for (const Case& c : cases) {
    image->SetFillAmount(c.amount);
    image->SetFillClockwise(c.clockwise);
    renderer->Render();
    std::string label = "fill " + std::to_string(c.amount) + (c.clockwise ? " clockwise, " : " counter-clockwise, ");
    for (const Sample& s : c.shown) ExpectColor(At(s.x, s.y), WHITE, (label + s.where).c_str());
    for (const Sample& s : c.hidden) ExpectColor(At(s.x, s.y), BLACK, (label + s.where).c_str());
  }
  image->SetFillAmount(0.5f);
  image->SetFillClockwise(true);
  renderer->Render();
  // Half of 100 x 100 is 5000; the tolerance leaves room for partly covered pixels along the cut.
  EXPECT_NEAR(Ink(50, 50, 150, 150), 5000, 150) << "half the square";
}

TEST_F(ImageDrawing, LinearFillsShowAShare) {
  Image* image = AddImage(Place("Bar", 0, 0, 200, 200));
  image->SetFillAmount(0.25f);
  image->SetFillMethod(Image::FillMethod::Horizontal);
  renderer->Render();
  EXPECT_EQ(Ink(0, 0, 50, 200), 50 * 200);
  // The strip and the whole frame give the same count, so the 50 columns are full and nothing is
  // lit outside them.
  EXPECT_EQ(InkAll(), 50 * 200);
  image->SetFillMethod(Image::FillMethod::Vertical);
  // The amount of 0.25 carries over from the horizontal fill, so the top 50 rows of 200 are
  // expected.
  image->SetFillOriginDegrees(1);  // from the top
  renderer->Render();
  EXPECT_EQ(Ink(0, 0, 200, 50), 200 * 50);
  EXPECT_EQ(InkAll(), 200 * 50);
}

TEST_F(ImageDrawing, UnreadableSpritesAreLoggedOnceAndDrawNothing) {
  struct Case {
    const char* sprite;
    const char* fragment;
  } cases[] = {
      {"art/missing.svg", "art/missing.svg"},
      {"art/shapes.svg#Nope", "#Nope in art/shapes.svg"},
      {"art/broken.svg", "art/broken.svg"},
      // The system's SVG library aborts on this one: it must never see it.
      {"art/huge-font.svg", "art/huge-font.svg: line 1: font-size 1e7"},
  };
  for (const Case& c : cases) {
    World::Clear();
    scene = World::AddScene(std::make_unique<Scene>("Broken"));
    SceneObject* o = Place("Picture", 0, 0, 200, 200);
    AddImage(o, c.sprite);
    // A capture for each case starts its count at zero, so one case's error cannot satisfy the
    // next.
    LogCapture log;
    for (int frame = 0; frame < 3; ++frame) {
      // Moving the object changes the scene between frames, so the failing sprite is met again by
      // frames that differ, and still only one error may be logged.
      o->Rect().SetAnchoredPosition({0, static_cast<float>(frame)});
      renderer->Render();
    }
    Rect bounds;
    // Asking for the bounds meets the same failure outside the renderer. It comes before the count
    // below, so it must not log a second error either.
    EXPECT_FALSE(SpriteInfo::Bounds(c.sprite, bounds));
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << c.sprite << "\n" << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.fragment)) << log.Dump();
    // A failed sprite must not fall back to the solid white rectangle that an empty sprite name
    // would draw.
    EXPECT_EQ(InkAll(), 0) << c.sprite;
  }
}

TEST_F(ImageDrawing, SpritesAreRasterisedOncePerSize) {
  SceneObject* o = Place("Shapes", 0, 0, 200, 100);
  AddImage(o, "art/shapes.svg");
  renderer->Render();
  std::size_t entries = renderer->Cache().Count();
  EXPECT_EQ(entries, 1u);
  o->Rect().SetAnchoredPosition({0, 50});  // moving needs no new raster
  renderer->Render();
  EXPECT_EQ(renderer->Cache().Count(), entries);
  // Half the size needs a raster of its own, and the one for 200 x 100 stays in the cache, so the
  // count goes from 1 to 2.
  o->Rect().SetSizeDelta({100, 50});
  renderer->Render();
  EXPECT_EQ(renderer->Cache().Count(), entries + 1);
}

TEST_F(ImageDrawing, UnknownMaterialDrawsPlainly) {
  Image* image = AddImage(Place("Plain", 0, 0, 200, 200));
  image->SetMaterial("no-such-material");
  // A float meant for a material that is not registered has no effect: all 40000 pixels are still
  // drawn.
  image->SetMaterialFloat("_FadePosition", 0);
  renderer->Render();
  EXPECT_EQ(InkAll(), 200 * 200);
}

TEST_F(ImageDrawing, ARegisteredMaterialShapesWhatShows) {
  // A game's effect: only the left half shows, and when asked fading out from the left edge to the
  // middle through a mask given in local units.
  renderer->Materials().Register("left-half", [](MaterialPass& pass) {
    const Rect r = pass.rect;
    // The clip is set on the pass's canvas before either return, so the right half stays hidden
    // with and without the fade.
    pass.canvas.ClipRect(r.x, r.y, r.width / 2, r.height);
    // A float that was never set reads as 0, so the first render below takes this path and draws
    // the left half without a mask.
    if (pass.image.GetMaterialFloat("_Half") == 0) return MaterialCoverage::Full;
    // The mask falls from the pass's alpha at the left edge to 0 at the middle. For a 200-wide
    // picture that is 100 units, so x 50 keeps about half, x 3 about 0.97 and x 97 about 0.03.
    pass.mask = AlphaMask::Linear(r.x, 0, r.x + r.width / 2, 0).AddStop(0, pass.alpha).AddStop(1, 0);
    return MaterialCoverage::Partial;
  });
  Image* image = AddImage(Place("Effect", 0, 0, 200, 200), "art/quadrants.svg");
  image->SetMaterial("left-half");
  renderer->Render();
  ExpectColor(At(50, 50), RED, "left half shown");
  ExpectColor(At(150, 50), BLACK, "right half hidden");
  image->SetMaterialFloat("_Half", 1);
  renderer->Render();
  EXPECT_NEAR(At(50, 50).r, 0.5f, 0.02f) << "the mask's alpha applies, halfway along it";
  EXPECT_GT(At(3, 50).r, 0.95f) << "full at the mask's start";
  EXPECT_LT(At(97, 50).r, 0.06f) << "next to nothing at its end";
  ExpectColor(At(150, 150), BLACK, "still clipped");
  // The image still names the removed material, and from here on it is drawn like one with an
  // unknown material.
  renderer->Materials().Remove("left-half");
  renderer->Render();
  EXPECT_GT(At(150, 50).r + At(150, 50).g + At(150, 50).b, 0.9f) << "drawn plainly once the material is gone";
}

TEST_F(ImageDrawing, AMaterialNameBelongsToItsFirstRegistration) {
  // The two functions have opposite results, so the lit pixels alone tell which one is in force
  // under the name.
  const MaterialFunction hide = [](MaterialPass&) { return MaterialCoverage::None; };
  const MaterialFunction show = [](MaterialPass&) { return MaterialCoverage::Full; };
  Image* image = AddImage(Place("Effect", 0, 0, 200, 200));
  image->SetMaterial("taken");
  LogCapture log;
  EXPECT_TRUE(renderer->Materials().Register("taken", hide));
  EXPECT_FALSE(renderer->Materials().Register("taken", show));
  renderer->Render();
  EXPECT_EQ(InkAll(), 0) << "the first material draws";
  // This has to be an ASSERT: the next statement takes the first log line, which would not exist
  // if nothing had been logged.
  ASSERT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
  const std::string& line = log.Lines()[0].text;
  // The message names the source file of both Register calls, so moving or renaming this test file
  // means changing the text here and below.
  EXPECT_NE(line.find("Two materials are registered as \"taken\": tests/engine/render/ImageDrawingTest.cpp:"),
            std::string::npos)
      << line;
  EXPECT_NE(line.find(" and tests/engine/render/ImageDrawingTest.cpp:"), std::string::npos) << line;

  // Replace is the way to change a name already taken; Register would refuse it and keep the first
  // function.
  renderer->Materials().Replace("taken", show);
  renderer->Render();
  EXPECT_EQ(InkAll(), 200 * 200) << "replaced on purpose";
  EXPECT_FALSE(renderer->Materials().Register("empty", nullptr));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "has no drawing function")) << log.Dump();
}

TEST_F(ImageDrawing, LineRendererStrokesARoundCappedPolyline) {
  SceneObject* o = Place("Stroke", 0, 0, 200, 200);
  auto* line = o->AddComponent<LineRenderer>();
  line->SetColor(RED);
  line->SetWidth(10);
  line->SetPoints({{50, 100}, {150, 100}});  // local space: the rectangle's lower-left is the pivot
  renderer->Render();
  ExpectColor(At(100, 100), RED, "on the line");
  ExpectColor(At(100, 110), BLACK, "beyond half the width");
  // With a width of 10 the cap's radius is 5. This point is 3 past the end, and (153, 102) is
  // about 3.6 from the other end, so both are covered.
  ExpectColor(At(47, 100), RED, "round cap past the end point");
  ExpectColor(At(153, 102), RED, "within the cap's radius");
  EXPECT_EQ(Ink(0, 0, 200, 90), 0);
}

TEST_F(ImageDrawing, LineWidthIsInSceneUnitsUnderAScaledParent) {
  // Points follow the parent's scale; the width does not (the tablet converts its width itself).
  SceneObject* canvas = Place("Canvas", 0, 0, 50, 50);
  // At this scale the 50-unit objects fill the frame, and local y 25 lands on row 100.
  canvas->Rect().SetLocalScale(4);
  auto* line = Place("Stroke", 0, 0, 50, 50, canvas)->AddComponent<LineRenderer>();
  line->SetColor(RED);
  line->SetWidth(6);
  line->SetPoints({{5, 25}, {45, 25}});  // x 20..180 at y 100 in pixels
  renderer->Render();
  ExpectColor(At(100, 99), RED, "on the line");
  // Half of 6 is 3, so row 104 is clear of the line; a width scaled by 4 would reach 12 from the
  // centre and colour it.
  ExpectColor(At(100, 104), BLACK, "a 6-unit line is 6 pixels wide, not 24");
  ExpectColor(At(175, 100), RED, "the points are scaled apart");
  ExpectColor(At(186, 100), BLACK, "past the scaled end and its cap");
}

TEST_F(ImageDrawing, LineWidthAndColourRunFromStartToEnd) {
  auto* line = Place("Stroke", 0, 0, 200, 200)->AddComponent<LineRenderer>();
  line->SetPoints({{10, 100}, {50, 100}, {90, 100}, {130, 100}, {170, 100}, {190, 100}});
  line->SetStartWidth(2);
  line->SetEndWidth(30);
  line->SetStartColor(RED);
  line->SetEndColor(BLUE);
  renderer->Render();
  // Running evenly over x 10..190, the width is about 6.7 at x 40 and reaches some 3 rows from row
  // 100. At x 180 it is about 28, which covers row 110.
  ExpectColor(At(40, 108), BLACK, "thin near the start");
  Color end = At(180, 110);
  EXPECT_GT(end.b, 0.8f) << "thick and blue near the end";
  EXPECT_LT(end.r, 0.2f);
  Color start = At(20, 100);
  EXPECT_GT(start.r, 0.8f) << "red near the start";
  EXPECT_LT(start.b, 0.3f);
  Color middle = At(110, 100);
  EXPECT_GT(middle.r, 0.3f) << "the middle is between the two colours";
  EXPECT_GT(middle.b, 0.3f);
}

TEST_F(ImageDrawing, RenderIfChangedIsIdleUntilSomethingChanges) {
  Image* image = AddImage(Place("Square", 0, 0, 100, 100));
  EXPECT_TRUE(renderer->RenderIfChanged()) << "the first frame is always drawn";
  std::int64_t draws = renderer->DrawCount();
  // Each pass does the work of an idle frame: time moves on, components update and destroyed
  // objects are flushed. None of that may count as a change.
  for (int frame = 0; frame < 60; ++frame) {
    Time::Advance(Time::FrameStepNanos());
    World::UpdateComponents();
    World::FlushDestroyed();
    EXPECT_FALSE(renderer->RenderIfChanged()) << "frame " << frame;
  }
  EXPECT_EQ(renderer->DrawCount(), draws);
  image->SetColor(RED);
  EXPECT_TRUE(renderer->RenderIfChanged());
  ExpectColor(At(50, 150), RED, "the change is drawn");
  // Drawing uses up the change, so the same scene asked again is idle.
  EXPECT_FALSE(renderer->RenderIfChanged());
  // Nothing in the scene is touched here; the new screen size alone has to cause the redraw and
  // resize the renderer's frame.
  Screen::SetSize(100, 120);
  EXPECT_TRUE(renderer->RenderIfChanged()) << "a resize redraws";
  EXPECT_EQ(renderer->Width(), 100);
  EXPECT_EQ(renderer->Height(), 120);
}

TEST_F(ImageDrawing, SavePngWritesTheFrameAndReportsFailure) {
  AddImage(Place("Square", 0, 0, 100, 100), "", RED);
  Engine::TempDir folder("karv-render");
  const std::string path = (folder / "frame.png").string();
  ASSERT_TRUE(renderer->SavePng(path));
  EXPECT_EQ(renderer->DrawCount(), 1) << "saving draws an out-of-date frame first";
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  // The surface must be valid before its data is read, since cairo gives no pixel data for a
  // surface in error.
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 200);
  // Rows lie a stride apart in bytes and a pixel takes 4, so this is column 50 of row 150, inside
  // the square. The value holds alpha in its top byte and red in the next: opaque red.
  std::uint32_t pixel = *reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(png) +
                                                          150 * cairo_image_surface_get_stride(png) + 50 * 4);
  EXPECT_EQ(pixel, 0xffff0000u);
  cairo_surface_destroy(png);

  LogCapture log;
  EXPECT_FALSE(renderer->SavePng("/nonexistent-folder/frame.png"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "/nonexistent-folder/frame.png")) << log.Dump();
}

TEST_F(ImageDrawing, DegenerateTransformsAreSkippedWithoutSpoilingTheFrame) {
  // Scaled to nothing (a pop-in's first frame) or placed at a broken position: each draws nothing,
  // and what comes after still draws.
  SceneObject* popping = Place("Popping", 0, 0, 200, 200);
  // The zero scale reaches the children too, so the image, the line and the text below are all met
  // with nothing to draw.
  popping->Rect().SetLocalScale(0);
  AddImage(Place("Picture", 0, 0, 100, 100, popping));
  popping->AddComponent<LineRenderer>()->SetPoints({{0, 0}, {100, 100}});
  Place("Text", 0, 0, 100, 100, popping)->AddComponent<Text>()->SetText("x");
  SceneObject* broken = Place("Broken", 0, 0, 50, 50);
  broken->Rect().SetAnchoredPosition({std::nanf(""), 0});
  // The mask sits on the object with the NaN position, so its clip is degenerate as well and must
  // not remain in force for the green square.
  broken->AddComponent<RectMask>();
  AddImage(broken);
  broken->AddComponent<LineRenderer>()->SetPoints({{0, 0}, {10, 10}});
  // Added last so that it draws after the broken objects; its 10000 pixels are the only ones
  // expected.
  AddImage(Place("After", 100, 100, 100, 100), "", GREEN);
  LogCapture log;
  renderer->Render();
  renderer->Render();
  ExpectColor(At(150, 50), GREEN, "drawn after the degenerate objects");
  EXPECT_EQ(InkAll(), 100 * 100);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
}
