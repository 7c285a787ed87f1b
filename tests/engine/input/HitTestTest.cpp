/*
 * Builds small trees of rectangles, presses at chosen points, and checks which object takes the
 * press and which events follow. The fixture starts each test from a reset engine with one empty
 * scene, and its helpers place objects and make them hittable. Presses enter through the static
 * Input calls, and the Spy components that hear them write to one shared journal. No frame loop
 * runs here, so the checks rely on each pointer call having taken effect by the time it returns.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/PointerTrigger.h"
#include "engine/ui/ScrollView.h"
#include "engine/core/Reset.h"

using namespace Engine;

namespace {

// Notes every pointer event it gets, as "name:event".
class Spy : public Component,
            public IPointerDownHandler,
            public IPointerUpHandler,
            public IPointerClickHandler,
            public IDragHandler {
 public:
  // One list for all spies, so the order of events across objects can be compared. It outlives
  // each test, which is why SetUp clears it.
  static std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
  }
  void OnPointerDown(PointerEvent&) override { Note("down"); }
  void OnPointerUp(PointerEvent&) override { Note("up"); }
  void OnPointerClick(PointerEvent&) override { Note("click"); }
  // Only the vertical part of the delta is noted, cut to a whole number: a move from y 25 to y 35
  // gives "drag 10".
  void OnDrag(PointerEvent& e) override { Note("drag " + std::to_string(static_cast<int>(e.delta.y))); }
  void Note(const std::string& what) { Journal().push_back(Object()->Name() + ":" + what); }
};
ENGINE_REGISTER_COMPONENT(Spy);

// A 720 x 1280 screen with objects in world space (y up); each object gets a tap-taking graphic.
struct HitTest : ::testing::Test {
  Scene* scene = nullptr;
  void SetUp() override {
    ResetAll();
    Spy::Journal().clear();
    scene = World::AddScene(std::make_unique<Scene>("Test"));
  }
  void TearDown() override { ResetAll(); }
  // An object whose rectangle is (x, y, w, h) in its parent (bottom-left anchored).
  static SceneObject* Place(SceneObject* o, float x, float y, float w, float h) {
    // Both anchors sit in one corner of the parent, so the size delta is the size itself. With the
    // pivot in the object's own corner, the anchored position is where that corner lies.
    o->Rect().SetAnchors({0, 0}, {0, 0});
    o->Rect().SetPivot({0, 0});
    o->Rect().SetAnchoredPosition({x, y});
    o->Rect().SetSizeDelta({w, h});
    return o;
  }
  SceneObject* Root(const std::string& name, float x, float y, float w, float h) {
    return Place(scene->CreateRoot(name), x, y, w, h);
  }
  // Offsets add up through the parents: First at (0, 0) in Card, itself at (100, 100), covers 100
  // to 300 in the world.
  static SceneObject* Child(SceneObject* parent, const std::string& name, float x, float y, float w, float h) {
    return Place(parent->AddChild(name), x, y, w, h);
  }
  // The graphic makes the rectangle hittable and Spy supplies the handlers, so a press stays with
  // this object instead of going up to a parent.
  static SceneObject* Tappable(SceneObject* o) {
    o->AddComponent<InvisibleGraphic>();
    o->AddComponent<Spy>();
    return o;
  }
  static std::string TargetAt(float x, float y) {
    SceneObject* o = Input::PressTarget({x, y});
    return o ? o->Name() : "-";
  }
  static void Tap(float x, float y) {
    Input::PointerDown({x, y});
    Input::PointerUp({x, y});
  }
};

}  // namespace

// Where rectangles overlap, the one drawn last wins. At (250, 250) First (100 to 300) and Later
// (200 to 400) both contain the point and the later sibling takes it; at (450, 450) only Card and
// Back are left, and the child beats its parent.
TEST_F(HitTest, TheLastDrawnTakesThePress) {
  SceneObject* back = Tappable(Root("Back", 0, 0, 720, 1280));
  SceneObject* card = Tappable(Child(back, "Card", 100, 100, 400, 400));
  Tappable(Child(card, "First", 0, 0, 200, 200));
  Tappable(Child(card, "Later", 100, 100, 200, 200));  // a later sibling over the first
  Tappable(Root("Overlay", 600, 0, 120, 120));         // a later root over everything
  auto later = World::AddScene(std::make_unique<Scene>("Later"));
  Tappable(Place(later->CreateRoot("Dialog"), 650, 1200, 50, 50));  // a later scene over earlier ones

  struct {
    float x, y;
    const char* expected;
  } cases[] = {
      {150, 150, "First"}, {250, 250, "Later"},  {450, 450, "Card"},
      {50, 50, "Back"},    {650, 50, "Overlay"}, {660, 1210, "Dialog"},
  };
  for (auto& c : cases) EXPECT_EQ(TargetAt(c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(HitTest, InactiveDisabledMaskedAndNonTargetGraphicsDoNotTakeTaps) {
  SceneObject* back = Tappable(Root("Back", 0, 0, 720, 1280));
  Tappable(Child(back, "Inactive", 0, 0, 100, 100))->SetActive(false);
  Tappable(Child(back, "Disabled", 100, 0, 100, 100))->GetComponent<Graphic>()->SetEnabled(false);
  Tappable(Child(back, "NoTarget", 200, 0, 100, 100))->GetComponent<Graphic>()->SetRaycastTarget(false);
  SceneObject* viewport = Child(back, "Viewport", 300, 0, 100, 100);
  viewport->AddComponent<RectMask>();
  // Clipped covers x 350 to 450 and the mask ends at 400. At 375 it takes the press; at 425 it is
  // cut off, though its own rectangle still contains the point.
  Tappable(Child(viewport, "Clipped", 50, 0, 100, 100));  // sticks out of the mask on the right
  SceneObject* clear = Tappable(Child(back, "Clear", 500, 0, 100, 100));
  clear->GetComponent<Graphic>()->SetAlpha(0);  // invisible, but still takes taps

  struct {
    float x, y;
    const char* expected;
  } cases[] = {
      {50, 50, "Back"},     {150, 50, "Back"}, {250, 50, "Back"},
      {375, 50, "Clipped"}, {425, 50, "Back"}, {550, 50, "Clear"},
  };
  for (auto& c : cases) EXPECT_EQ(TargetAt(c.x, c.y), c.expected) << c.x << "," << c.y;
}

// Two switches of a canvas group are told apart: blocking raycasts decides whether its subtree is
// hit at all, being interactable only whether a button in it acts on the hit.
TEST_F(HitTest, CanvasGroupsDecideWhetherTapsStopOrPassAndWhetherButtonsWork) {
  SceneObject* back = Tappable(Root("Back", 0, 0, 720, 1280));
  SceneObject* glass = Tappable(Child(back, "Glass", 0, 0, 720, 1280));
  CanvasGroup* glassGroup = glass->AddComponent<CanvasGroup>();
  glassGroup->SetBlocksRaycasts(false);
  EXPECT_EQ(TargetAt(10, 10), "Back");  // taps pass through a non-blocking group
  glassGroup->SetBlocksRaycasts(true);
  EXPECT_EQ(TargetAt(10, 10), "Glass");
  glass->SetActive(false);

  SceneObject* stage = Root("Stage", 0, 0, 720, 1280);
  CanvasGroup* stageGroup = stage->AddComponent<CanvasGroup>();
  SceneObject* buttonObject = Child(stage, "Button", 0, 0, 100, 100);
  buttonObject->AddComponent<InvisibleGraphic>();
  Button* button = buttonObject->AddComponent<Button>();
  int clicks = 0;
  button->AddListener([&] { ++clicks; });

  stageGroup->SetInteractable(false);  // a frozen stage
  Tap(50, 50);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(TargetAt(50, 50), "Button");  // still takes the tap: nothing behind reacts
  stageGroup->SetInteractable(true);
  Tap(50, 50);
  EXPECT_EQ(clicks, 1);
}

// The journal is compared as a whole each time, so it also shows that Back, which has a Spy too,
// heard nothing.
TEST_F(HitTest, AClickNeedsTheReleaseOverThePressedObjectAndMovesAreDrags) {
  SceneObject* back = Tappable(Root("Back", 0, 0, 720, 1280));
  SceneObject* a = Tappable(Child(back, "A", 0, 0, 100, 100));
  Child(a, "Picture", 0, 0, 50, 50)->AddComponent<InvisibleGraphic>();  // no handler: the press goes up to A
  auto& j = Spy::Journal();

  EXPECT_EQ(Input::PointerDown({25, 25}), a);
  EXPECT_TRUE(Input::IsPointerDown());
  Input::PointerMove({25, 35});
  EXPECT_EQ(Input::PointerPosition(), Vector2(25, 35));
  // The release is 40 above the last move (35 to 75), so a drag for that rest comes before the up.
  // The press began over Picture and ends outside it, yet both points lead to A, which makes it a
  // click.
  EXPECT_EQ(Input::PointerUp({75, 75}), a);
  EXPECT_EQ(j, (std::vector<std::string>{"A:down", "A:drag 10", "A:drag 40", "A:up", "A:click"}));

  j.clear();
  Input::PointerDown({50, 50});
  // The return value is the clicked object, so it is null here, although A still gets its drag and
  // its up.
  EXPECT_EQ(Input::PointerUp({300, 300}), nullptr);  // released over Back
  EXPECT_EQ(j, (std::vector<std::string>{"A:down", "A:drag 250", "A:up"}));

  j.clear();
  Input::PointerDown({50, 50});
  a->SetActive(false);  // gone before the release: neither release nor click reaches it
  EXPECT_EQ(Input::PointerUp({50, 50}), nullptr);
  EXPECT_EQ(j, (std::vector<std::string>{"A:down"}));
  EXPECT_EQ(Input::PressedObject(), nullptr);

  back->SetActive(false);
  EXPECT_EQ(Input::PointerDown({50, 50}), nullptr);  // nothing there takes input
  EXPECT_TRUE(Input::IsPointerDown());               // the pointer itself is still down
  Input::PointerUp({50, 50});
  EXPECT_FALSE(Input::IsPointerDown());
}

TEST_F(HitTest, ScrollingAListUnderAButtonDoesNotClickIt) {
  SceneObject* viewport = Root("List", 0, 0, 400, 400);
  viewport->AddComponent<InvisibleGraphic>();
  viewport->AddComponent<RectMask>();
  Properties values;
  // The path is given before the Content child exists, so the view has to look it up after it has
  // been attached.
  values.Set("content", "Content");
  viewport->AddComponent(std::make_unique<ScrollView>(), "ScrollView", &values);
  SceneObject* content = viewport->AddChild("Content");
  content->Rect().SetAnchors({0, 1}, {1, 1});
  content->Rect().SetPivot({0.5f, 1});
  content->Rect().SetSizeDelta({0, 1000});
  // The content's bottom lies at 400 - 1000 = -600, so an item 800 above it covers y 200 to 400
  // and the press at 300 hits it.
  SceneObject* item = Child(content, "Item", 0, 800, 400, 200);  // the top of the list
  item->AddComponent<InvisibleGraphic>();
  int clicks = 0;
  item->AddComponent<Button>()->AddListener([&] { ++clicks; });

  // A finger that wobbles a little still taps.
  Input::PointerDown({200, 300});
  // 4 across and 6 up is about 7.2 units, still too little to turn the press into a scroll.
  Input::PointerMove({204, 306});
  Input::PointerUp({204, 306});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(content->Rect().AnchoredPosition().y, 0);

  // A drag scrolls the list and the button lets go, even when the finger comes back over it.
  Input::PointerDown({200, 300});
  // Once the move counts as a scroll, the content follows by the full 50, with nothing taken off
  // for the distance a tap may wobble.
  Input::PointerMove({200, 350});
  EXPECT_EQ(content->Rect().AnchoredPosition().y, 50);
  EXPECT_EQ(item->GetComponent<Button>()->CurrentState(), Button::State::Normal);
  Input::PointerMove({200, 300});
  Input::PointerUp({200, 300});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(content->Rect().AnchoredPosition().y, 0);
}

TEST_F(HitTest, AFrozenStageStopsEveryKindOfInputExceptWhereASubtreeKeepsIt) {
  Tappable(Root("Back", 0, 0, 720, 1280));  // behind the stage: must never hear a thing
  SceneObject* stage = Root("Stage", 0, 0, 720, 1280);
  CanvasGroup* stageGroup = stage->AddComponent<CanvasGroup>();

  SceneObject* trigger = Child(stage, "Trigger", 0, 0, 100, 100);
  trigger->AddComponent<InvisibleGraphic>();
  int downs = 0, ups = 0;
  auto* pointerTrigger = trigger->AddComponent<PointerTrigger>();
  pointerTrigger->AddPointerDown([&](PointerEvent&) { ++downs; });
  pointerTrigger->AddPointerUp([&](PointerEvent&) { ++ups; });

  SceneObject* list = Child(stage, "List", 200, 0, 200, 200);
  list->AddComponent<InvisibleGraphic>();
  list->AddComponent<ScrollView>();
  SceneObject* content = list->AddChild("Content");
  content->Rect().SetAnchors({0, 1}, {1, 1});
  content->Rect().SetPivot({0.5f, 1});
  content->Rect().SetSizeDelta({0, 1000});

  int clicks = 0, dialogClicks = 0;
  SceneObject* button = Child(stage, "Button", 500, 0, 100, 100);
  button->AddComponent<InvisibleGraphic>();
  button->AddComponent<Button>()->AddListener([&] { ++clicks; });

  SceneObject* dialog = Child(stage, "Dialog", 0, 1000, 200, 200);
  dialog->AddComponent<CanvasGroup>()->SetKeepsInput(true);
  SceneObject* ok = Child(dialog, "Ok", 0, 0, 200, 200);
  ok->AddComponent<InvisibleGraphic>();
  ok->AddComponent<Button>()->AddListener([&] { ++dialogClicks; });

  auto drag = [](float x, float fromY, float toY) {
    Input::PointerDown({x, fromY});
    Input::PointerMove({x, toY});
    Input::PointerUp({x, toY});
  };
  stageGroup->SetInteractable(false);
  Tap(50, 50);
  drag(300, 50, 150);
  Tap(550, 50);
  Tap(100, 1100);
  EXPECT_EQ(downs, 0) << "press/release trigger under a frozen stage";
  EXPECT_EQ(ups, 0);
  EXPECT_EQ(content->Rect().AnchoredPosition().y, 0) << "scroll view under a frozen stage";
  EXPECT_EQ(clicks, 0) << "button under a frozen stage";
  EXPECT_EQ(dialogClicks, 1) << "a dialog that keeps input works over the frozen stage";
  // The text after << is built only when the check fails, and then the journal has a first entry
  // to read.
  EXPECT_TRUE(Spy::Journal().empty()) << "the frozen stage still swallows taps: " << Spy::Journal().front();
  EXPECT_EQ(Input::PointerDown({50, 50}), trigger) << "the press is taken, though no handler hears it";
  Input::PointerUp({50, 50});

  // Frozen halfway: what a press started ends, but nothing new happens.
  stageGroup->SetInteractable(true);
  // The trigger heard the press while the stage was live, so it also hears the release: down and
  // up stay paired across a freeze.
  Input::PointerDown({50, 50});
  stageGroup->SetInteractable(false);
  Input::PointerUp({50, 50});
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1) << "the release of a press taken before the freeze";
  stageGroup->SetInteractable(true);
  // Unlike the trigger's release, a click is decided at the moment the pointer goes up, so a
  // freeze before that drops it.
  Input::PointerDown({550, 50});
  stageGroup->SetInteractable(false);
  Input::PointerUp({550, 50});
  EXPECT_EQ(clicks, 0) << "no click once frozen";
  stageGroup->SetInteractable(true);
  Input::PointerDown({300, 50});
  Input::PointerMove({300, 100});
  stageGroup->SetInteractable(false);
  // These 50 units come after the freeze and are ignored; the list keeps the 50 it had already
  // scrolled instead of going back to 0.
  Input::PointerMove({300, 150});
  Input::PointerUp({300, 150});
  EXPECT_EQ(content->Rect().AnchoredPosition().y, 50) << "the drag stops at the freeze";

  // A dialog's own switch still counts, and a stage resumed works again.
  dialog->GetComponent<CanvasGroup>()->SetInteractable(false);
  Tap(100, 1100);
  EXPECT_EQ(dialogClicks, 1);
  stageGroup->SetInteractable(true);
  Tap(550, 50);
  // Continues from where the halted drag left the list: 50 + 50 = 100.
  drag(300, 50, 100);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(content->Rect().AnchoredPosition().y, 100);
}

// Listeners are called from within BackKey itself, while the flag stays up until EndFrame for code
// that polls.
TEST_F(HitTest, TheBackKeyCallsListenersAndIsSeenForOneFrame) {
  int calls = 0;
  Connection listener = Input::BackKeyPressed().ConnectScoped([&] { ++calls; });
  Input::BackKey();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(Input::BackKeyDown());
  Input::EndFrame();
  EXPECT_FALSE(Input::BackKeyDown());
  listener.Disconnect();
  Input::BackKey();
  EXPECT_EQ(calls, 1);
}

// Window y runs down and world y runs up, so y becomes 1280 - y in both directions: 44 turns into
// 1236 and back into 44.
TEST_F(HitTest, WindowPixelsAndWorldSpaceAreFlippedVertically) {
  EXPECT_EQ(Input::WindowToWorld({10, 0}), Vector2(10, 1280));
  EXPECT_EQ(Input::WorldToWindow(Input::WindowToWorld({33, 44})), Vector2(33, 44));
}
