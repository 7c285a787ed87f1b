// The small scene-object effects: flipbook pages on real time, the bit-mask display, the blink, the
// movie band and the shared colours.
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "karv/effects/BlinkButton.h"
#include "karv/effects/ColorDefiner.h"
#include "karv/effects/ColorReference.h"
#include "karv/effects/Flipbook.h"
#include "karv/effects/MovieBand.h"
#include "karv/effects/VisibleCode.h"
#include "karv/base/PaletteUtils.h"
#include "tests/karv/flow/FlowFixture.h"

using namespace Karv;

namespace {

// Loads one small scene with the effects side by side under a canvas, then drives each through its
// component and reads what a player would see: the sprite, size and place, alpha, colour or active
// objects. SetUp loads the scene afresh and runs a frame before each scene test. Flipbook and
// blink are measured on real time and the movie band on game time, with the start taken before the
// effect is set going. The palette test needs no scene and works on static colours alone.
constexpr const char* EFFECTS_XML = R"(<scene><object name="Canvas"><CanvasScaler/>
  <object name="Book" anchor="top-left"><Image/>
    <Flipbook sprites="testart/pages.svg#P0; testart/pages.svg#P1; testart/pages.svg#P2; testart/pages.svg#P3; testart/pages.svg#P4"/></object>
  <object name="Code"><VisibleCode/><object name="Seg0"/><object name="Seg1"/><object name="Seg2"/></object>
  <object name="Blink"><CanvasGroup/><BlinkButton initial-alpha="0.8"/></object>
  <object name="BlinkImage"><Image color="#ffffff"/><BlinkButton/></object>
  <object name="Band"><CanvasGroup alpha="0"/><MovieBand/></object>
  <object name="Paint"><ColorDefiner color="#d8453b"/></object>
  <object name="Door"><Image/><ColorReference color-definer="../Paint"/></object>
  <object name="Knob"><Image/><ColorReference color-definer="../Paint"/></object>
  <object name="Loose"><Image color="#123456"/><ColorReference/></object>
</object></scene>)";

struct Effects : Flow::FlowTest {
  // A fatal failure in here keeps the test body from running, so the tests can rely on the scene
  // being loaded. By the end of the one frame the effects must have applied their starting values,
  // which some tests read at once.
  void SetUp() override {
    Flow::FlowTest::SetUp();
    ASSERT_TRUE(Stage(false).LoadXml(EFFECTS_XML));
    stage->RunFrames(1);
  }
  // The path is relative to Canvas and must name an existing object, since the result of Find is
  // used unchecked.
  template <class T>
  static T* Get(const std::string& path) {
    return Engine::Headless::Find("Canvas/" + path)->GetComponent<T>();
  }
};

// The page a flipbook shows, told by its picture's name ("P3"), or "" before any.
std::string ShownPage() {
  const std::string& sprite = Engine::Headless::Find("Canvas/Book")->GetComponent<Engine::Image>()->Sprite();
  auto hash = sprite.find('#');
  return hash == std::string::npos ? "" : sprite.substr(hash + 1);
}

// What must be seen at a given time after the start. Rows go in rising time, as the clock only
// runs forward.
struct Moment {
  double seconds;
  const char* page;
  bool finished;
};

TEST_F(Effects, AFlipbookPlaysForwardOnePageAnIntervalAndKeepsTheLastShown) {
  auto* book = Get<Flipbook>("Book");
  // Ten numbers are five x, y pairs, one for each page; page 2 gets 20, 40.
  book->Init({0, 0, 10, 20, 20, 40, 30, 60, 40, 80});
  EXPECT_FALSE(book->Played());
  // Before any play the book takes up no room.
  EXPECT_EQ(book->Rect().SizeDelta(), Engine::Vector2(0, 0));

  int finished = 0;
  const double start = Engine::Time::RealTime();
  // The last argument limits the play to three pages. Page 0 shows at once, page 1 at 0.1 and page
  // 2 at 0.2; the finish comes at 0.3, after the last page has had its full interval too.
  book->Play(
      0.1f, [&] { ++finished; }, 3);
  for (const Moment& m : std::vector<Moment>{{0, "P0", false},
                                             {0.05, "P0", false},
                                             {0.1, "P1", false},
                                             {0.25, "P2", false},
                                             {0.3, "P2", true},
                                             {0.6, "P2", true}}) {
    RunUntil(start, m.seconds);
    EXPECT_EQ(ShownPage(), m.page) << "at " << m.seconds << " s";
    EXPECT_EQ(finished, m.finished ? 1 : 0) << "at " << m.seconds << " s";
  }
  EXPECT_EQ(book->Page(), 2);
  // Page 2 stands where its pair says, y turned upwards, at its picture's own size.
  EXPECT_EQ(book->Rect().AnchoredPosition(), Engine::Vector2(20, -40));
  EXPECT_EQ(book->Rect().SizeDelta(), Engine::Vector2(12, 22));
}

TEST_F(Effects, AFlipbookPlaysBackwardToTheFirstPageAndEndsUnplayed) {
  auto* book = Get<Flipbook>("Book");
  book->Init({0, 0, 10, 20, 20, 40, 30, 60, 40, 80});
  int finished = 0;
  const double start = Engine::Time::RealTime();
  // Four pages, P3 to P0, stay one interval each, so the finish is due at 0.4; the row at 0.35
  // proves that reaching P0 does not end the play early.
  book->Reverse(0.1f, [&] { ++finished; });
  // The last page gives way to the one before it at once.
  for (const Moment& m : std::vector<Moment>{{0, "P3", false},
                                             {0.1, "P2", false},
                                             {0.2, "P1", false},
                                             {0.3, "P0", false},
                                             {0.35, "P0", false},
                                             {0.4, "P0", true}}) {
    RunUntil(start, m.seconds);
    EXPECT_EQ(ShownPage(), m.page) << "at " << m.seconds << " s";
    EXPECT_EQ(finished, m.finished ? 1 : 0) << "at " << m.seconds << " s";
  }
  EXPECT_FALSE(book->Played());
}

TEST_F(Effects, AFlipbookFinishMayStartTheNextPlayAndANewPlayReplacesTheRunningOne) {
  auto* book = Get<Flipbook>("Book");
  book->Init({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  std::vector<std::string> ends;
  const double start = Engine::Time::RealTime();
  // Replaced before a frame has run; its finish must not be called, then or later.
  book->Play(0.1f, [&] { ends.push_back("never"); });
  book->Play(
      0.1f,
      [&] {  // all five pages, the first play forgotten
        ends.push_back("forward");
        // Called from inside the book's own finish, so the book must be done with the old play by
        // then, or it would spoil the one started here.
        book->Reverse(0.1f, [&] { ends.push_back("back"); });
      },
      7);
  // A limit of 7 is more than the five pages, so forward ends after 5 times 0.1 seconds. The
  // reverse starts in that same moment, which is why P3 already shows, and ends 4 intervals later,
  // at 0.9.
  RunUntil(start, 0.5);
  EXPECT_EQ(ends, std::vector<std::string>{"forward"});
  EXPECT_EQ(ShownPage(), "P3");
  RunUntil(start, 0.9);
  EXPECT_EQ(ends, (std::vector<std::string>{"forward", "back"}));
  EXPECT_EQ(ShownPage(), "P0");
  book->ShowLastPage();
  EXPECT_EQ(ShownPage(), "P4");
  book->ShowFisrtPage();
  EXPECT_EQ(ShownPage(), "P0");
}

TEST_F(Effects, AVisibleCodeShowsExactlyTheObjectsOfItsMasksBits) {
  auto* code = Get<VisibleCode>("Code");
  // 5 is 4 + 1, bits 0 and 2, so the first and third objects show; 2 is bit 1 alone, the middle
  // one.
  code->Init("Seg", 3, {5, 2});
  EXPECT_EQ(code->stateCount(), 2);
  auto shown = [] {
    std::string s;
    for (const char* n : {"Seg0", "Seg1", "Seg2"})
      s += Engine::Headless::Find(std::string("Canvas/Code/") + n)->ActiveSelf() ? '1' : '0';
    return s;
  };
  code->SetVisible(0);
  EXPECT_EQ(shown(), "101");
  code->SetVisible(1);
  EXPECT_EQ(shown(), "010");
  Engine::LogCapture log;
  // Two states have the indexes 0 and 1. An index past them leaves the display as it was and logs
  // an error.
  code->SetVisible(2);
  EXPECT_EQ(shown(), "010");
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no state 2"));
}

TEST_F(Effects, ABlinkDipsAndPausesEndlesslyAndWaitsWhileItsObjectIsInactive) {
  auto* group = Get<Engine::CanvasGroup>("Blink");
  auto* image = Get<Engine::Image>("BlinkImage");
  EXPECT_FLOAT_EQ(group->Alpha(), 0.8f);
  const double start = Engine::Time::RealTime();
  RunUntil(start, 0.5);
  // Half a second takes the alpha down to 0.3 and another half brings it back.
  EXPECT_NEAR(group->Alpha(), 0.3f, 0.01f);
  EXPECT_NEAR(image->GetColor().a, 0.3f, 0.01f);  // without a canvas group, the image's own alpha
  RunUntil(start, 1.0);
  EXPECT_NEAR(group->Alpha(), 0.8f, 0.01f);
  RunUntil(start, 1.45);
  EXPECT_NEAR(group->Alpha(), 0.8f, 0.01f);  // the pause
  RunUntil(start, 1.75);
  // The second dip is under way but not at its bottom; the value is kept to compare against after
  // the pause in activity.
  const float dipping = group->Alpha();
  EXPECT_LT(dipping, 0.7f);

  group->Object()->SetActive(false);
  // A whole second passes while the object is inactive, longer than the rest of the dip would
  // need.
  stage->RunFor(1);
  EXPECT_FLOAT_EQ(group->Alpha(), dipping);
  group->Object()->SetActive(true);
  // The dip began at 1.5 and was halfway at 1.75, so 0.25 seconds more reach the bottom. If the
  // inactive second counted, the alpha would be elsewhere.
  stage->RunFor(0.25);
  EXPECT_NEAR(group->Alpha(), 0.3f, 0.01f);  // went on from where it was

  Get<BlinkButton>("Blink")->Reset();
  // Reset takes effect at once, without a frame.
  EXPECT_FLOAT_EQ(group->Alpha(), 0.8f);
}

TEST_F(Effects, AMovieBandFadesInHoldsAndThenHandsOver) {
  auto* band = Get<MovieBand>("Band");
  auto* group = Get<Engine::CanvasGroup>("Band");
  int actions = 0;
  const double start = Engine::Time::GameTime();
  band->FadeIn([&] { ++actions; });
  while (Engine::Time::GameTime() - start < 0.5) stage->RunFrames(1);
  EXPECT_FLOAT_EQ(group->Alpha(), 1);
  // The band is fully visible after half a second, yet the action waits for the hold to pass.
  EXPECT_EQ(actions, 0);
  stage->RunFor(0.5);
  EXPECT_EQ(actions, 1);
  // Lowered by hand so that the full alpha after Show can only come from Show, with no fade.
  group->SetAlpha(0.2f);
  band->Show();
  EXPECT_FLOAT_EQ(group->Alpha(), 1);
}

TEST_F(Effects, ReferencesTakeTheirDefinersColourNowAndOnEveryChange) {
  // The same hexadecimal digits as the definer's colour in the scene, scaled from 0-255 to 0-1.
  const Engine::Color red{0xd8 / 255.0f, 0x45 / 255.0f, 0x3b / 255.0f, 1};
  const Engine::Color blue{0x2f / 255.0f, 0x6f / 255.0f, 0xd1 / 255.0f, 1};
  EXPECT_EQ(Get<Engine::Image>("Door")->GetColor(), red);
  EXPECT_EQ(Get<Engine::Image>("Knob")->GetColor(), red);

  // The frame lets the removal finish. The colour change that follows must cope with a reference
  // that is gone and still reach the door.
  Engine::Headless::Find("Canvas/Knob")->Destroy();
  stage->RunFrames(1);
  Get<ColorDefiner>("Paint")->SetColor(blue);
  EXPECT_EQ(Get<Engine::Image>("Door")->GetColor(), blue);
  EXPECT_EQ(Get<ColorDefiner>("Paint")->GetColor(), blue);
  // Without a definer a reference leaves its picture alone.
  Get<ColorReference>("Loose")->UpdateColor();
  EXPECT_EQ(Get<Engine::Image>("Loose")->GetColor(), Engine::Color(0x12 / 255.0f, 0x34 / 255.0f, 0x56 / 255.0f, 1));
}

TEST(Palette, TheAccentGoesBackToTheStudiosWithTheOneReset) {
  // The accent is static and would carry over into later tests; it is moved off its default first
  // so that the reset has something to undo.
  PaletteUtils::accsent = Engine::Color(0, 0, 1, 1);
  Engine::ResetAll();
  EXPECT_EQ(PaletteUtils::accsent, PaletteUtils::DEFAULT_ACCSENT);
  EXPECT_EQ(PaletteUtils::transparent.a, 0);
}

}  // namespace
