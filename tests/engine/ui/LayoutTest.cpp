// Layout groups and content-size fitters, settled as the frame does before drawing.
#include <gtest/gtest.h>

#include "engine/core/Reset.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

// Where a child sits in its parent, from the parent's top-left corner (x right, y down), and its size:
// how a reader of the layout thinks of a list.
Rect FromTopLeft(const SceneObject& child) {
  // The top-left corner is taken into the parent's space, where y grows upwards. Subtracting the
  // parent's left edge gives x, and subtracting from its top edge turns y to run downwards. A
  // child 30 below the top therefore reads as y = 30 wherever the parent's pivot is.
  Rect parent = child.Parent()->Rect().GetRect();
  auto corners = child.Rect().WorldCorners();  // bottom-left, top-left, ...
  Vector2 topLeft = child.Parent()->Rect().WorldToLocal(corners[1]);
  Vector2 size = child.Rect().Size();
  return Rect(topLeft.x - parent.x, parent.YMax() - topLeft.y, size.x, size.y);
}

// Gives each test an empty scene on a 720 x 1280 screen. Without the text services a line is as
// high as its font size, which is what makes the text heights below whole numbers that can be
// worked out by hand.
struct LayoutTest : ::testing::Test {
  Scene* scene = nullptr;
  void SetUp() override {
    ResetAll();
    Screen::SetSize(720, 1280);
    Text::SetLayoutService(nullptr);  // texts break at '\n' only: one font size per line
    Text::SetMeasureService(nullptr);
    scene = World::AddScene(std::make_unique<Scene>("Layout"));
  }
  void TearDown() override { ResetAll(); }

  // A 300 x 400 panel with children of the given sizes.
  SceneObject* Panel(std::initializer_list<Vector2> sizes) {
    SceneObject* panel = scene->CreateRoot("Panel");
    panel->Rect().SetSizeDelta({300, 400});
    int i = 0;
    // The children are named C0, C1 and so on in the order given, which is also the order a group
    // lays them out in.
    for (Vector2 s : sizes) panel->AddChild("C" + std::to_string(i++))->Rect().SetSizeDelta(s);
    return panel;
  }
  // The index counts hidden children as well and shifts when one is removed.
  static Rect At(SceneObject* panel, int i) { return FromTopLeft(*panel->Child(i)); }
};

}  // namespace

TEST_F(LayoutTest, AVerticalGroupStacksFromTheTopWithPaddingSpacingAndAlignment) {
  struct Case {
    TextAnchor align;
    Rect first, second;
  } cases[] = {
      // padding left 10, right 20, top 30, bottom 40: a 270 x 330 inside; 100 + 5 + 50 = 155 tall.
      {TextAnchor::UpperLeft, {10, 30, 100, 100}, {10, 135, 200, 50}},
      {TextAnchor::MiddleCenter, {95, 117.5f, 100, 100}, {45, 222.5f, 200, 50}},
      {TextAnchor::LowerRight, {180, 205, 100, 100}, {80, 310, 200, 50}},
  };
  for (const Case& c : cases) {
    // Each alignment gets a new world, so no position is left over from the case before. The scene
    // pointer must be renewed because Panel creates its objects through it.
    World::Clear();
    scene = World::AddScene(std::make_unique<Scene>("Layout"));
    SceneObject* panel = Panel({{100, 100}, {200, 50}});
    auto* group = panel->AddComponent<VerticalLayoutGroup>();
    group->SetPadding({10, 20, 30, 40});
    group->SetSpacing(5);
    group->SetChildAlignment(c.align);
    Layout::Settle();
    EXPECT_EQ(At(panel, 0), c.first) << static_cast<int>(c.align);
    EXPECT_EQ(At(panel, 1), c.second) << static_cast<int>(c.align);
  }
}

TEST_F(LayoutTest, ChildrenReflowWhenOneIsAddedHiddenResizedOrRemoved) {
  SceneObject* panel = Panel({{100, 100}, {50, 100}, {20, 100}});
  panel->AddComponent<HorizontalLayoutGroup>()->SetSpacing(10);
  Layout::Settle();
  // The third child follows 100 + 10 + 50 + 10 = 170.
  EXPECT_EQ(At(panel, 2).x, 170);
  panel->Child(1)->SetActive(false);
  Layout::Settle();
  EXPECT_EQ(At(panel, 2).x, 110) << "a hidden child leaves no gap";
  panel->Child(0)->Rect().SetSizeDelta({40, 100});
  Layout::Settle();
  EXPECT_EQ(At(panel, 2).x, 50) << "a resized child pushes the next one";
  SceneObject* added = panel->AddChild("Added");
  added->Rect().SetSizeDelta({30, 30});
  Layout::Settle();
  // The hidden child still takes no room: 40 + 10 + 20 + 10 = 80.
  EXPECT_EQ(FromTopLeft(*added).x, 80) << "an added child goes at the end";
  panel->Child(0)->Destroy();
  World::FlushDestroyed();
  Layout::Settle();
  // With C0 gone the hidden C1 has index 0 and C2 has index 1, so this looks at C2.
  EXPECT_EQ(At(panel, 1).x, 0) << "a removed child leaves no gap";
  panel->Child(1)->AddComponent<LayoutElement>()->SetIgnoreLayout(true);  // C2, a free-floating badge
  Layout::Settle();
  // C0 is gone, C1 is hidden and C2 is ignored, so the added child is the first one laid out.
  EXPECT_EQ(FromTopLeft(*added).x, 0) << "a child that ignores layout makes no room";
}

TEST_F(LayoutTest, ControlledChildrenTakeTheirPreferredSizesAndExpandIntoTheRoomLeft) {
  SceneObject* panel = Panel({{100, 100}, {50, 20}});
  auto* group = panel->AddComponent<HorizontalLayoutGroup>();
  group->SetPadding({10, 10, 10, 10});
  group->SetSpacing(20);
  group->SetControlsChildSize(true, true);
  group->SetForceExpand(true, true);
  Layout::Settle();
  // Plain objects prefer no size: the 260 left of the 280 inside is shared out; full 380 height.
  EXPECT_EQ(At(panel, 0), Rect(10, 10, 130, 380));
  // The inside starts at 10, and the second child follows the first one's 130 and the spacing of
  // 20.
  EXPECT_EQ(At(panel, 1), Rect(160, 10, 130, 380));
  // A height of -1 states no preference, so the height still comes from expanding. Of the 260 to
  // share, 60 goes to this child first and the remaining 200 is halved, giving 100 and 60 + 100 =
  // 160.
  panel->Child(1)->AddComponent<LayoutElement>()->SetPreferredSize({60, -1});
  Layout::Settle();
  EXPECT_EQ(At(panel, 0), Rect(10, 10, 100, 380));
  EXPECT_EQ(At(panel, 1), Rect(130, 10, 160, 380)) << "a preferred width, and its share of the rest";
  // The preference has to go before the next part, where both children are meant to be plain
  // again.
  panel->Child(1)->GetComponent<LayoutElement>()->Destroy();
  World::FlushDestroyed();

  // Expanding without control spreads the children out in wider slots, sizes unchanged.
  group->SetControlsChildSize(false, false);
  // The group wrote its own sizes while it was in control, so the original ones must be set again
  // after control is given up.
  panel->Child(0)->Rect().SetSizeDelta({100, 100});
  panel->Child(1)->Rect().SetSizeDelta({50, 20});
  group->SetChildAlignment(TextAnchor::UpperCenter);
  Layout::Settle();
  // 170 taken with the spacing: slots of 155 and 105, each child centred in its own.
  EXPECT_EQ(At(panel, 0), Rect(37.5f, 10, 100, 100));
  // The spare 110 adds 55 to each slot. The second slot starts at 10 + 155 + 20 = 185, and half of
  // its spare 55 puts the child at 212.5.
  EXPECT_EQ(At(panel, 1), Rect(212.5f, 10, 50, 20));

  // A text's preferred height is what a group controlling heights gives it.
  SceneObject* label = panel->AddChild("Label");
  auto* text = label->AddComponent<Text>();
  text->SetFontSize(20);
  text->SetText("one\ntwo\nthree");
  group->SetControlsChildSize(false, true);
  // With expanding on, the label would be stretched to the full inner height. Off, it keeps three
  // lines of 20.
  group->SetForceExpand(false, false);
  Layout::Settle();
  EXPECT_EQ(FromTopLeft(*label).height, 60);
}

TEST_F(LayoutTest, AFitterSizesATextOrAGroupToItsContentAndNestedOnesSettleTogether) {
  // A scroll view's content: a column of texts that grows downwards from its top as lines come.
  SceneObject* content = scene->CreateRoot("Content");
  // Anchors and pivot both at the top left fix that corner, so a change of height moves only the
  // lower edge.
  content->Rect().SetAnchors({0, 1}, {0, 1});
  content->Rect().SetPivot({0, 1});
  // The heights of 10 here and on the lines are placeholders that differ from the expected
  // results, so a fitter that did nothing would be noticed.
  content->Rect().SetSizeDelta({300, 10});
  auto* column = content->AddComponent<VerticalLayoutGroup>();
  column->SetPadding({0, 0, 8, 8});
  column->SetSpacing(4);
  content->AddComponent<ContentSizeFitter>()->SetFit(ContentSizeFitter::Fit::Unconstrained,
                                                     ContentSizeFitter::Fit::PreferredSize);
  std::vector<Text*> texts;
  for (int i = 0; i < 2; ++i) {
    SceneObject* line = content->AddChild("Line" + std::to_string(i));
    line->Rect().SetSizeDelta({300, 10});
    texts.push_back(line->AddComponent<Text>());
    texts.back()->SetFontSize(30);
    texts.back()->SetText("a");
    line->AddComponent<ContentSizeFitter>()->SetFit(ContentSizeFitter::Fit::Unconstrained,
                                                    ContentSizeFitter::Fit::PreferredSize);
  }
  Layout::Settle();
  // The heights depend on each other from the inside out: the lines must fit their texts before
  // the column can add them up and the outer fitter can take the sum. One Settle has to carry this
  // through.
  EXPECT_EQ(content->Rect().Size().y, 8 + 30 + 4 + 30 + 8);
  // The content is a root object anchored to the top of a screen 1280 high.
  EXPECT_EQ(content->Rect().LocalPosition().y, 1280) << "the top stays put";
  texts[0]->SetText("a\nb\nc");
  Layout::Settle();
  // Three lines of 30 make the first text 90 high, which also pushes the second one down.
  EXPECT_EQ(content->Rect().Size().y, 8 + 90 + 4 + 30 + 8);
  EXPECT_EQ(FromTopLeft(*content->Child(1)).y, 8 + 90 + 4);
  content->Child(0)->SetActive(false);
  Layout::Settle();
  // The hidden line takes its spacing of 4 with it.
  EXPECT_EQ(content->Rect().Size().y, 8 + 30 + 8);
}

TEST_F(LayoutTest, AScrollViewWhoseContentShrinksComesBackIntoRange) {
  SceneObject* viewport = scene->CreateRoot("List");
  viewport->Rect().SetSizeDelta({300, 400});
  auto* view = viewport->AddComponent<ScrollView>();
  SceneObject* content = viewport->AddChild("Content");
  // The content is anchored to the full width of the viewport, so a width of 0 in its size means
  // no difference from the viewport's 300.
  content->Rect().SetAnchors({0, 1}, {1, 1});
  content->Rect().SetPivot({0.5f, 1});
  content->Rect().SetSizeDelta({0, 1000});
  view->SetVerticalNormalizedPosition(0);  // the bottom shown
  Layout::Settle();
  // With the bottom shown the content has moved up by what does not fit: 1000 - 400 = 600. After
  // the change to 500 only 100 is left to scroll, and the old offset would show empty space.
  EXPECT_EQ(content->Rect().AnchoredPosition().y, 600);
  content->Rect().SetSizeDelta({0, 500});  // lines removed
  Layout::Settle();
  EXPECT_EQ(content->Rect().AnchoredPosition().y, 100) << "the bottom still shown, no blank below it";
  content->Rect().SetSizeDelta({0, 300});
  Layout::Settle();
  // Content of 300 is smaller than the viewport of 400, so there is nothing to scroll. It rests at
  // the top, which is position 1.
  EXPECT_EQ(content->Rect().AnchoredPosition().y, 0);
  EXPECT_EQ(view->VerticalNormalizedPosition(), 1);
}

namespace {
// Counts its passes, to see that a settled layout costs nothing until something changes.
class CountingController : public LayoutController {
 public:
  int passes = 0;
  bool ApplyLayout() override {
    ++passes;
    return false;
  }
};
}  // namespace

TEST_F(LayoutTest, ASettledLayoutIsLeftAloneUntilSomethingChanges) {
  SceneObject* panel = Panel({{100, 100}, {100, 50}});
  panel->AddComponent<VerticalLayoutGroup>();
  auto* counter = panel->AddComponent<CountingController>();
  Layout::Settle();
  // The baseline is taken after the first Settle, since building the panel needs passes of its
  // own.
  int passes = counter->passes;
  std::uint64_t version = World::ChangeVersion();
  // The component updates run as well, so an update that quietly marked something as changed would
  // also be found.
  for (int frame = 0; frame < 10; ++frame) {
    World::UpdateComponents();
    Layout::Settle();
  }
  EXPECT_EQ(counter->passes, passes) << "idle frames run no layout pass";
  EXPECT_EQ(World::ChangeVersion(), version) << "and a pass over a settled layout changes nothing";
  panel->Child(1)->Rect().SetSizeDelta({100, 60});
  Layout::Settle();
  // Only an increase is asked for, because how many passes a change takes is not part of what is
  // tested.
  EXPECT_GT(counter->passes, passes);
}

TEST_F(LayoutTest, SceneFilesSetUpGroupsAndFittersAndCopiesKeepTheirSettings) {
  // The capture has to exist before loading, as the faulty attributes are reported while the text
  // is read.
  LogCapture capture;
  auto loaded = SceneLoader::LoadString(R"(<scene>
    <object name="List" size="300,400">
      <VerticalLayoutGroup padding="10,20,30,40" spacing="6" align="upper-right" control-width="true" expand-width="true"/>
      <ContentSizeFitter vertical-fit="preferred"/>
      <object name="A" size="50,50"/>
      <object name="B" size="50,70"/>
    </object>
    <object name="Bad"><HorizontalLayoutGroup padding="1,2" align="sideways"/><ContentSizeFitter vertical-fit="tall"/></object>
  </scene>)",
                                        "Layout", "test.xml");
  // The loaded scene is still held by the local pointer here, so clearing the world does not touch
  // it. It is then handed over to the world.
  World::Clear();
  scene = World::AddScene(std::move(loaded));
  SceneObject* list = scene->Find("List");
  // The copy is made before any Settle, so its layout has to come from the copied settings and not
  // from positions already worked out.
  SceneObject* copy = scene->AddRoot(list->Clone());
  for (SceneObject* o : {list, copy}) {
    Layout::Settle();
    SCOPED_TRACE(o == list ? "loaded" : "copy");
    // The controlled width is 300 - 10 - 20 = 270 for both children, while their heights stay as
    // written because only the width is controlled. B starts at 30 + 50 + 6 = 86, and the fitter
    // replaces the written height of 400 with 196.
    EXPECT_EQ(FromTopLeft(*o->Find("A")), Rect(10, 30, 270, 50));
    EXPECT_EQ(FromTopLeft(*o->Find("B")), Rect(10, 86, 270, 70));
    EXPECT_EQ(o->Rect().Size().y, 30 + 50 + 6 + 70 + 40);
  }
  int errors = 0;
  // The object named Bad stands on the eighth line of the text, counting the opening scene tag as
  // the first. Each matching log line adds one, so the good attributes of the other object add
  // nothing.
  for (const auto& line : capture.Lines()) errors += line.text.find("test.xml:8") != std::string::npos;
  EXPECT_EQ(errors, 3) << "padding, alignment and fit are each reported with file and line\n" << capture.Dump();
}
