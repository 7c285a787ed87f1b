// A scrolled list of wrapped texts laid out by a group and fitters, measured by the real text shaper.

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollBar.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;

TEST_F(RenderFixture, AListOfWrappedTextsStacksWithoutOverlapAndTheBarShowsTheShareInView) {
  // The screen equals the CanvasScaler's reference size, so the canvas has a scale of 1 and the
  // bounds checked below are in the units of the XML.
  Screen::SetSize(360, 480);
  renderer->SetBackground(Color(0xef / 255.0f, 0xe6 / 255.0f, 0xd8 / 255.0f));
  auto loaded = SceneLoader::LoadString(R"(<scene>
    <object name="Canvas"><CanvasScaler mode="fit" reference="360,480" letterbox="true"/>
      <object name="List" anchor="stretch" size="-40,-40" pos="-6,0"><InvisibleGraphic/><ScrollView/><RectMask/>
        <object name="Content" anchor="top-stretch" pivot="0.5,1">
          <Image color="#fbf8f1"/>
          <VerticalLayoutGroup padding="12" spacing="10" control-width="true" expand-width="true"/>
          <ContentSizeFitter vertical-fit="preferred"/>
          <object name="A"><Text size="22"><![CDATA[<b>脱出ゲーム</b>: a short line.]]></Text><ContentSizeFitter vertical-fit="preferred"/></object>
          <object name="B"><Text size="22">A longer paragraph that wraps over several lines of the list, so that its height comes from the shaper and not from a guess.</Text><ContentSizeFitter vertical-fit="preferred"/></object>
          <object name="Swatch" size="100,60"><Image color="#e0703a"/></object>
          <object name="C"><Text size="22">ペンキの部屋では、どの色も手がかりになります。壁の色、床の色、ドアの色をよく見てください。</Text><ContentSizeFitter vertical-fit="preferred"/></object>
          <object name="D"><Text size="22">The end of the list.</Text><ContentSizeFitter vertical-fit="preferred"/></object>
        </object>
      </object>
      <object name="Bar" anchor="stretch-right" pivot="1,0.5" size="12,-40" pos="-8,0"><Image color="#00000022"/>
        <ScrollBar scroll-view="List"/>
        <object name="Handle" anchor="stretch"><Image color="#3b3029"/></object>
      </object>
    </object>
  </scene>)",
                                        "Layout", "layout.xml");
  // A scene that failed to load stops the test here, before the world is emptied and the pointer
  // moved from.
  ASSERT_NE(loaded, nullptr);
  World::Clear();
  scene = World::AddScene(std::move(loaded));
  ASSERT_TRUE(SaveSnapshot("layout_list"));

  SceneObject* content = World::FindPath("Canvas/List/Content");
  ASSERT_NE(content, nullptr);
  // Padding of 12 above and below plus four gaps of 10 between five children makes 64; the loop
  // adds each child's height.
  float expected = 12 + 12 + 10 * 4;
  float bottomOfLast = 0;
  for (const char* name : {"A", "B", "Swatch", "C", "D"}) {
    SceneObject* item = content->Find(name);
    Rect r = item->Rect().WorldBounds();
    if (auto* text = item->GetComponent<Text>()) {
      EXPECT_GT(text->PreferredHeight(), 20) << name;
      EXPECT_FLOAT_EQ(r.height, text->PreferredHeight()) << name << " is as tall as its lines";
    }
    // World y runs upwards, so r.y is an item's bottom and YMax its top. Zero marks the first
    // item, which has none before it to measure from.
    if (bottomOfLast != 0) {
      EXPECT_FLOAT_EQ(bottomOfLast - r.YMax(), 10) << name << " sits 10 below the one before";
    }
    // The list is 360 - 40 = 320 wide and loses 12 on each side, leaving 296. The swatch is
    // written as 100 wide and is stretched to this as well.
    EXPECT_FLOAT_EQ(r.width, 320 - 24) << name << " fills the width inside the padding";
    bottomOfLast = r.y;
    expected += r.height;
  }
  EXPECT_FLOAT_EQ(content->Rect().Size().y, expected) << "the content is as tall as its children";
  EXPECT_GT(content->Find("B")->GetComponent<Text>()->GetLines().size(), 2u);

  auto* bar = World::FindPath("Canvas/Bar")->GetComponent<ScrollBar>();
  // The handle takes the share of the content in view: the viewport is 480 - 40 = 440 high,
  // divided by the content's height.
  EXPECT_NEAR(bar->HandleSize(), 440 / expected, 1e-4);
  Rect handle = bar->Handle()->Rect().WorldBounds();
  // The track is 440 high and centred in 480, so it runs from y 20 to 460.
  EXPECT_FLOAT_EQ(handle.YMax(), 460) << "at the top of the track";

  // Scrolled to the end through the handle: the last line shows at the bottom of the viewport.
  Input::Reset();
  Input::PointerDown(handle.Center());
  // The drag of 500 is longer than the whole track, so the handle has to stop at the end. Both
  // targets are reckoned from the bounds taken before the press, not from the moving handle.
  Input::PointerMove(handle.Center() - Vector2(0, 500));
  Input::PointerUp(handle.Center() - Vector2(0, 500));
  ASSERT_TRUE(SaveSnapshot("layout_list_end"));
  // The viewport's bottom edge is at y 20, and the content's bottom padding of 12 lies below the
  // last text.
  EXPECT_FLOAT_EQ(content->Find("D")->Rect().WorldBounds().y, 20 + 12);
  EXPECT_FLOAT_EQ(bar->Handle()->Rect().WorldBounds().y, 20);
}
