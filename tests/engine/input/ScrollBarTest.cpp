// A scroll bar next to a list, driven through the real input path.
#include <gtest/gtest.h>

#include "engine/core/Reset.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/ScrollView.h"

using namespace Engine;

namespace {

// A 200 x 400 list at (0, 0) showing a quarter of its 1600-tall content, and a 20 x 400 bar at x 300.
struct ScrollBarTest : ::testing::Test {
  // These point into the scene built by SetUp, which owns the objects, so they are good for one
  // test only.
  SceneObject* content = nullptr;
  SceneObject* handle = nullptr;
  ScrollBar* bar = nullptr;
  ScrollView* view = nullptr;

  void SetUp() override {
    ResetAll();
    Screen::SetSize(720, 1280);
    Scene* scene = World::AddScene(std::make_unique<Scene>("Bars"));
    SceneObject* stage = scene->CreateRoot("Stage");
    stage->Rect().SetAnchors({0, 0}, {1, 1});
    stage->Rect().SetSizeDelta({0, 0});
    SceneObject* list = Place(stage->AddChild("List"), 0, 0, 200, 400);
    list->AddComponent<InvisibleGraphic>();
    view = list->AddComponent<ScrollView>();
    content = list->AddChild("Content");
    content->Rect().SetAnchors({0, 1}, {1, 1});
    content->Rect().SetPivot({0.5f, 1});
    // 1600 of content in a view of 400 leaves 1200 to scroll, the figure the expected offsets
    // below are worked out from.
    content->Rect().SetSizeDelta({0, 1600});
    SceneObject* track = Place(stage->AddChild("Bar"), 300, 0, 20, 400);
    track->AddComponent<InvisibleGraphic>();
    Properties values;
    values.Set("scroll-view", "List");
    bar = static_cast<ScrollBar*>(track->AddComponent(std::make_unique<ScrollBar>(), "ScrollBar", &values));
    handle = track->AddChild("Handle");
    // With no size of its own, the handle's extent comes from its anchors alone, and those are
    // what the bar moves.
    handle->Rect().SetSizeDelta({0, 0});
    handle->AddComponent<InvisibleGraphic>();
  }
  void TearDown() override { ResetAll(); }
  static SceneObject* Place(SceneObject* o, float x, float y, float w, float h) {
    o->Rect().SetAnchors({0, 0}, {0, 0});
    o->Rect().SetPivot({0, 0});
    o->Rect().SetAnchoredPosition({x, y});
    o->Rect().SetSizeDelta({w, h});
    return o;
  }
  // With equal points this is a tap, which is how the tests below page by pressing the track.
  static void Drag(Vector2 from, Vector2 to) {
    Input::PointerDown(from);
    Input::PointerMove(to);
    Input::PointerUp(to);
  }
  // The handle's span on screen (y up): bottom and top.
  std::pair<float, float> HandleSpan() {
    // The bar places the handle during layout, so the bounds are read only after the layout has
    // settled.
    Layout::Settle();
    Rect r = handle->Rect().WorldBounds();
    return {r.y, r.YMax()};
  }
  float Scrolled() const { return content->Rect().AnchoredPosition().y; }
};

}  // namespace

// The view shows 400 of 1600, so the handle takes 100 of the 400 track and can travel 300.
// Scrolled by 300 of 1200, it has moved a quarter of that travel, 75 down from the top.
TEST_F(ScrollBarTest, TheHandleShowsTheShareInViewAndFollowsTheList) {
  EXPECT_EQ(bar->View(), view) << "found by its path beside the bar";
  EXPECT_EQ(HandleSpan(), std::make_pair(300.0f, 400.0f)) << "a quarter of the track, at the top";
  Drag({100, 100}, {100, 400});  // the list scrolled up by 300 of its 1200
  EXPECT_EQ(Scrolled(), 300);
  EXPECT_EQ(HandleSpan(), std::make_pair(225.0f, 325.0f));
  content->Rect().SetSizeDelta({0, 400});  // everything fits: the handle fills the track
  EXPECT_EQ(HandleSpan(), std::make_pair(0.0f, 400.0f));
}

TEST_F(ScrollBarTest, DraggingTheHandleScrollsAndATapOnTheTrackPages) {
  // Called for its settling of the layout, not for the result: it puts the handle at 300 to 400,
  // where the press at 350 lands on it.
  HandleSpan();
  Drag({310, 350}, {310, 200});  // the handle down by half of the 300 it can travel
  EXPECT_EQ(Scrolled(), 600);
  EXPECT_EQ(HandleSpan(), std::make_pair(150.0f, 250.0f));
  EXPECT_EQ(Input::PointerDown({310, 20}), bar->Object()) << "the track below the handle";
  Input::PointerUp({310, 20});
  // A page adds 300 here, a quarter of the 1200 range, the same share as the handle takes of its
  // track.
  EXPECT_EQ(Scrolled(), 900) << "one viewport further down";
  Drag({310, 390}, {310, 390});
  EXPECT_EQ(Scrolled(), 600) << "and one back up";
  Drag({310, 200}, {310, -500});  // the handle dragged far past the end
  EXPECT_EQ(Scrolled(), 1200);
  // The value runs against the scroll offset: it is 0 when the list is at its end.
  EXPECT_EQ(bar->Value(), 0);

  // A frozen stage: neither the handle nor the track moves the list.
  bar->Object()->Parent()->AddComponent<CanvasGroup>()->SetInteractable(false);
  // At 1200 the handle spans 0 to 100, so the press at 50 is on the handle and the tap at 390 on
  // the track above it.
  Drag({310, 50}, {310, 300});
  Drag({310, 390}, {310, 390});
  EXPECT_EQ(Scrolled(), 1200);
}

TEST_F(ScrollBarTest, ABarWithoutItsScrollViewSaysSoOnceAndFindsItOnceItComes) {
  LogCapture capture;
  SceneObject* stage = bar->Object()->Parent();
  Properties values;
  values.Set("scroll-view", "Later");
  auto* lonely = static_cast<ScrollBar*>(
      stage->AddChild("Lonely")->AddComponent(std::make_unique<ScrollBar>(), "ScrollBar", &values));
  SceneObject* lonelyHandle = lonely->Object()->AddChild("Handle");
  for (int i = 0; i < 3; ++i) {
    // Marking the world changed gives Settle something to do in each round, so a warning repeated
    // per layout would be counted three times.
    World::MarkChanged();
    Layout::Settle();
  }
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1) << capture.Dump();
  EXPECT_EQ(lonely->HandleSize(), 1);
  SceneObject* later = stage->AddChild("Later");
  later->Rect().SetSizeDelta({100, 100});
  auto* laterView = later->AddComponent<ScrollView>();
  later->AddChild("Content")->Rect().SetSizeDelta({100, 400});
  Layout::Settle();
  EXPECT_EQ(lonely->View(), laterView);
  // The new view shows 100 of 400, so the handle covers the top quarter, from 0.75 to 1.
  EXPECT_EQ(lonelyHandle->Rect().AnchorMin().y, 0.75f) << "a quarter shown, at the top";
}
