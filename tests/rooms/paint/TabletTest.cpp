// The drawing tablet of the light-blue room and the tablet pen's close-up, played by taps and drags
// on the virtual clock from saved games: the circles of the history clue stepped back and forth
// with the bar, then the blank sheet that the pen draws on once the history lock is open.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Headless.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LineRenderer.h"
#include "karv/services/TextAssetManager.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/content/RoomFlags.h"
#include "rooms/paint/gadgets/PaintFadeMaterial.h"
#include "rooms/paint/gadgets/TabletCanvas.h"
#include "rooms/paint/inputs/HistoryInput.h"
#include "rooms/paint/inputs/TabletPenInput.h"
#include "rooms/paint/items/ItemZoomTabletPen.h"
#include "karv/inputs/SerialInputChecker.h"
#include "tests/karv/testing/PastTheTitle.h"
#include "tests/rooms/paint/PaintRoom.h"

namespace {

using namespace Paint;
using Engine::Headless;
using Engine::Preferences;

// These prefixes end in a slash so that a child's name can be added straight on. PEN and
// HISTORY_LOCK are also passed to Find as they stand, slash included, to reach the parent object
// itself.
const std::string STAGE = "Canvas/Stage/";
const std::string TABLET = STAGE + "RoomView/Tablet/";
const std::string PEN = STAGE + "ItemView/TabletPen/";
const std::string UNDO = TABLET + NMTablet::undoButton;
const std::string REDO = TABLET + NMTablet::redoButton;
const std::string HISTORY_LOCK = STAGE + "InputView/HistoryInput/";
const std::string PEN_LOCK = STAGE + "InputView/TabletPenInput/";

// Up to the temperature coat: the door leads to the light-blue room and its tablet.
const std::vector<Flags> AT_THE_TABLET = PaintTest::FlagsOfSteps(10);

// The stage is optional so that one test can play several games in a row, with Continue destroying
// the old stage and building a new one. The assets and the temporary directory stay for the whole
// test and are declared before the stage, so they also outlive it.
struct Tablet : ::testing::Test {
  PaintTest::GameAssets assets;
  Engine::TempDir dir{"karv-paint-tablet"};
  std::optional<Headless> stage;
  // Numbers the preference files: the first game of a test uses prefs1.json, the second
  // prefs2.json.
  int games = 0;

  // The game goes first, then the preferences leave their file for memory. Both happen before the
  // fixture's members are destroyed, so the preferences no longer point into the directory when it
  // goes.
  void TearDown() override {
    stage.reset();
    Preferences::OpenInMemory();
  }

  // A continued game with these flags and items.
  void Continue(const std::vector<Flags>& flags, const std::vector<std::pair<Items, int>>& items = {}) {
    stage.reset();
    // Each game its own file: a game played before in the same test leaves nothing behind.
    stage.emplace();
    Preferences::Open((dir / ("prefs" + std::to_string(++games) + ".json")).string());
    // The door's coat is saved apart from the flags and has to agree with them. AT_THE_TABLET
    // contains DoorPaintedTemperature and gives TEMPERATURE; the same list without its last flag
    // gives RED. Two coats are told apart here, which suits lists that end at or just before the
    // temperature coat.
    const bool coated = std::find(flags.begin(), flags.end(), Flags::DoorPaintedTemperature) != flags.end();
    PaintTest::WriteSavedGame(flags, items, coated ? DoorPaintState::TEMPERATURE : DoorPaintState::RED);
    KarvTest::PassTheTitle();
    // A fatal assertion inside a helper returns from that helper alone. After a failed load the
    // test body still runs on, so the first failure reported is the one to read.
    ASSERT_TRUE(PaintTest::LoadRoomScene(*stage, true));
    Model().tutorialVisible.SetValue(false);
    stage->RunFor(0.5);
    // Sounds from loading are dropped, so that the counts from Played start at zero with the
    // test's own taps.
    Engine::Audio::ClearPlayed();
  }
  // The same, shown at the tablet.
  void StartAtTheTablet(const std::vector<Flags>& flags, const std::vector<std::pair<Items, int>>& items = {}) {
    Continue(flags, items);
    // The way in is the light-blue room's; the tablet is what is tested here.
    Model().MoveFace(Faces::Tablet);
    stage->RunFor(0.3);
    // The model holds the current face as the enumerator's name, hence the comparison with a
    // string.
    ASSERT_EQ(Model().currentFace.GetValue(), "Tablet");
  }
  // A lock as the box shelf opens it.
  void OpenLock(InputViews lock) {
    // The view is opened through the model, without walking to the shelf. The check below stops
    // the helper if the model did not take the view.
    Model().ShowInputView(lock);
    stage->RunFor(0.3);
    ASSERT_EQ(Model().inputViewed.GetValue(), Karv::NameOf(lock));
  }
  // Starts a game in which the sheet has replaced the circles: HistoryInputUnlocked makes that
  // change, and the other two flags match the pen and the second battery in the inventory. The
  // lambda works on a copy because AT_THE_TABLET is const and shared by the tests.
  void WithThePen() {
    StartAtTheTablet(
        [] {
          auto flags = AT_THE_TABLET;
          flags.insert(flags.end(),
                       {Flags::HistoryInputUnlocked, Flags::GetItemBatteryBoxShelf, Flags::GetItemTabletPen});
          return flags;
        }(),
        {{Items::TabletPen, 1}, {Items::Battery, 2}});
  }

  // Stops at the first tap that fails and reports the path with the stage's error. A count of 0
  // taps nothing and passes, which the pen lock's test needs for a button that has to stay at
  // state 0.
  void Tap(const std::string& path, int times = 1) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(stage->Tap(path)) << path << ": " << stage->Error();
  }
  static Karv::RoomModel& Model() { return *PaintTest::LoadedModel(); }
  // A path that finds nothing is a failure of its own as well as "not shown"; otherwise
  // EXPECT_FALSE(Shown(...)) would pass on a mistyped path. An object counts as shown only if its
  // ancestors are active too.
  static bool Shown(const std::string& path) {
    Engine::SceneObject* object = Headless::Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object && object->ActiveInHierarchy();
  }
  // Reaches the circles as siblings of circle 0, by number. Being drawn is the image's enabled
  // flag, not the object's activity, which is what Shown reads.
  static bool CircleDrawn(int n) {
    auto* circle = Headless::Find(TABLET + NMTablet::circle0)->Parent()->Find("Circle" + std::to_string(n));
    return circle->GetComponent<Engine::Image>()->Enabled();
  }
  // The result is in ascending number, not in drawing order: with circles 4 and 1 drawn it is {1,
  // 4}.
  static std::vector<int> CirclesDrawn() {
    std::vector<int> drawn;
    for (int n = 0; n < 6; ++n)
      if (CircleDrawn(n)) drawn.push_back(n);
    return drawn;
  }
  static bool Enabled(const std::string& button) {
    return Headless::Find(button)->GetComponent<Engine::Button>()->Interactable();
  }
  static int Played(const std::string& sound) { return PaintTest::TimesPlayed(sound); }
  static std::string Said() { return Model().currentMessage.GetValue(); }
  static std::string Message(const std::string& key) { return Karv::TextAssetManager::GetMessage(key); }
  // The item data is indexed by the enum's value, so the configuration has to list items in the
  // enum's order. The first tap on the slot selects the pen; a further tap, with the pen selected,
  // opens its close-up.
  void SelectThePen() {
    const auto& data = Model().roomConfiguration.itemData.at(static_cast<std::size_t>(Items::TabletPen));
    Tap(STAGE + "InventoryBar/ItemBox/ItemSlot" + std::to_string(data.slot) + "/TabletPen/Button");
    ASSERT_TRUE(Model().IsItemSelected(Items::TabletPen));
  }
  static Engine::LineRenderer& Line() {
    return *Headless::Find(TABLET + NMTablet::tabletPenHintCanvas)->GetComponent<Engine::LineRenderer>();
  }
  // A point of the sheet at fractions of its size from its lower-left corner, in world units.
  static Engine::Vector2 OnTheSheet(float fx, float fy) {
    const Engine::Rect b = Headless::Find(TABLET + NMTablet::tabletPenHintCanvas)->Rect().WorldBounds();
    return {b.x + b.width * fx, b.y + b.height * fy};
  }
  // A finger stroke across the sheet, from left to right at mid height, in `steps` moves.
  void Drag(int steps = 20) {
    // A frame runs after the press and after each move, so that each position is handled by itself
    // and becomes a point of the line: 20 moves and the press give 21 points.
    Engine::Input::PointerDown(OnTheSheet(0.2f, 0.5f));
    stage->RunFrames(1);
    for (int i = 1; i <= steps; ++i) {
      // The product with the float is taken before the division, so no step is lost to integer
      // division: move 10 of 20 lands at 0.2 + 0.3 = 0.5 of the width.
      Engine::Input::PointerMove(OnTheSheet(0.2f + 0.6f * i / steps, 0.5f));
      stage->RunFrames(1);
    }
    // The release is where the last move ended, so it brings no new position and no extra point.
    Engine::Input::PointerUp(OnTheSheet(0.8f, 0.5f));
    stage->RunFrames(2);
  }
  // The whole window as the player sees it.
  static std::vector<std::uint8_t> Frame() {
    // The renderer is made anew for each picture, so the room's fade material has to be registered
    // with it before rendering.
    Engine::Renderer renderer;
    RegisterPaintFadeMaterial(renderer.Materials());
    renderer.Render();
    // Kept for ChangedAlongTheStroke, which gets only the bytes and cannot tell from them where a
    // row ends.
    stride = renderer.Stride();
    const std::uint8_t* pixels = renderer.Pixels();
    // The bytes are copied into the vector, so the picture outlasts the renderer, which ends with
    // this call.
    return {pixels, pixels + static_cast<std::size_t>(renderer.Stride()) * renderer.Height()};
  }
  // Zero until the first Frame, and ChangedAlongTheStroke divides by it, so a picture has to be
  // taken before two can be compared.
  static inline int stride = 0;
  // How many bytes of the window's row at the sheet's middle differ between two frames, within the
  // stroke's span and outside it.
  static std::pair<int, int> ChangedAlongTheStroke(const std::vector<std::uint8_t>& a,
                                                   const std::vector<std::uint8_t>& b) {
    // Four bytes make a pixel: a stride of 3200 means 800 pixels to a row. With a height of 600,
    // world y 0 is row 599.
    const int width = stride / 4;
    const int height = static_cast<int>(a.size()) / stride;
    // The span from 0.25 to 0.75 lies inside the stroke's 0.2 to 0.8, which keeps the line's ends
    // out of the count. The second row, at 0.9 of the height, has the same x range but is well
    // above the stroke.
    const Engine::Vector2 left = OnTheSheet(0.25f, 0.5f), right = OnTheSheet(0.75f, 0.5f);
    const Engine::Vector2 above = OnTheSheet(0.5f, 0.9f);
    // World y is up, rows go down.
    const auto row = [&](float y) { return height - 1 - static_cast<int>(y); };
    int along = 0, elsewhere = 0;
    // A pixel adds at most 1 to a sum, however many of its first three bytes differ; the fourth
    // byte is not compared. The results are therefore numbers of pixels, and the width check keeps
    // x within the row.
    for (int x = static_cast<int>(left.x); x < static_cast<int>(right.x) && x < width; ++x) {
      const std::size_t at = static_cast<std::size_t>(row(left.y)) * stride + x * 4;
      along += a[at] != b[at] || a[at + 1] != b[at + 1] || a[at + 2] != b[at + 2];
      const std::size_t off = static_cast<std::size_t>(row(above.y)) * stride + x * 4;
      elsewhere += a[off] != b[off] || a[off + 1] != b[off + 1] || a[off + 2] != b[off + 2];
    }
    return {along, elsewhere};
  }
};

TEST_F(Tablet, UndoTakesTheCirclesBackInTheReverseOfTheirDrawingOrderAndRedoRedrawsThem) {
  StartAtTheTablet(AT_THE_TABLET);
  EXPECT_TRUE(Shown(TABLET + NMTablet::historyInputCanvas));
  EXPECT_FALSE(Shown(TABLET + NMTablet::tabletPenHintCanvas));
  EXPECT_EQ(CirclesDrawn(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_TRUE(Enabled(UNDO));
  EXPECT_FALSE(Enabled(REDO));

  // Drawn 4, 1, 5, 0, 3, 2: each undo takes the last one drawn.
  std::vector<int> taken;
  // The circle taken by a tap is the one in the list before it but not after. The first tap turns
  // {0, 1, 2, 3, 4, 5} into {0, 1, 3, 4, 5}, so 2 is noted. The size check makes sure that one
  // circle goes per tap.
  for (int i = 0; i < 6; ++i) {
    const std::vector<int> before = CirclesDrawn();
    Tap(UNDO);
    const std::vector<int> after = CirclesDrawn();
    ASSERT_EQ(after.size() + 1, before.size());
    for (int n : before)
      if (std::find(after.begin(), after.end(), n) == after.end()) taken.push_back(n);
  }
  EXPECT_EQ(taken, (std::vector<int>{2, 3, 0, 5, 1, 4}));
  EXPECT_FALSE(Enabled(UNDO));
  // The greyed look is the arrow at half opacity, set apart from the button's own interactable
  // state.
  EXPECT_FLOAT_EQ(Headless::Find(UNDO + "/Arrow")->GetComponent<Engine::Image>()->GetColor().a, 0.5f);
  EXPECT_TRUE(Enabled(REDO));
  // A tap on a greyed button does nothing.
  stage->Tap(UNDO);
  // The tap above calls the stage directly and ignores the result, because the fixture's Tap would
  // demand that it succeed.
  EXPECT_TRUE(CirclesDrawn().empty());

  Tap(REDO);
  EXPECT_EQ(CirclesDrawn(), (std::vector<int>{4}));
  Tap(REDO);
  EXPECT_EQ(CirclesDrawn(), (std::vector<int>{1, 4}));
  // Four taps bring back the remaining circles 5, 0, 3 and 2, after which there is nothing left to
  // redo.
  Tap(REDO, 4);
  EXPECT_EQ(CirclesDrawn().size(), 6u);
  EXPECT_FALSE(Enabled(REDO));

  Tap(TABLET + NMTablet::historyInputCanvas);
  EXPECT_EQ(Said(), Message(MessageKey::tablet_circles));
}

// Undo and redo work on a whole stroke: one tap removes or restores all its points. The test
// checks both the line's points and the rendered pixels, so a line that exists but is not drawn
// fails too.
TEST_F(Tablet, AFingerHoldingThePenDrawsAlongTheDragAndUndoAndRedoTakeTheLineAwayAndBack) {
  WithThePen();
  EXPECT_FALSE(Shown(TABLET + NMTablet::historyInputCanvas));
  ASSERT_TRUE(Shown(TABLET + NMTablet::tabletPenHintCanvas));
  EXPECT_FALSE(Enabled(UNDO));
  EXPECT_FALSE(Enabled(REDO));
  const std::vector<std::uint8_t> blank = Frame();

  // Without the pen a finger leaves no line.
  Drag();
  EXPECT_EQ(Line().PointCount(), 0);
  EXPECT_EQ(ChangedAlongTheStroke(blank, Frame()).first, 0);

  SelectThePen();
  // A fresh picture to compare with, since selecting the pen may itself change the window and the
  // later differences should come from the line alone.
  const std::vector<std::uint8_t> selected = Frame();
  Drag();
  EXPECT_EQ(Line().PointCount(), 21) << "the press and its twenty moves";
  const std::vector<std::uint8_t> drawn = Frame();
  const auto [along, elsewhere] = ChangedAlongTheStroke(selected, drawn);
  EXPECT_GT(along, 100) << "the stroke's row barely changed";
  EXPECT_EQ(elsewhere, 0) << "pixels away from the stroke changed";
  EXPECT_TRUE(Enabled(UNDO));
  EXPECT_FALSE(Enabled(REDO));

  Tap(UNDO);
  EXPECT_EQ(Line().PointCount(), 0);
  EXPECT_EQ(ChangedAlongTheStroke(selected, Frame()).first, 0);
  EXPECT_FALSE(Enabled(UNDO));
  EXPECT_TRUE(Enabled(REDO));

  Tap(REDO);
  // The whole window is compared byte for byte, so the two buttons must also look as they did
  // right after the stroke.
  EXPECT_EQ(Frame(), drawn);
  EXPECT_TRUE(Enabled(UNDO));
  EXPECT_FALSE(Enabled(REDO));

  // A new stroke replaces the line, and what was undone before cannot come back over it.
  Tap(UNDO);
  // The undo just before left something to redo. Six points, not 27, show that the line starts
  // afresh, and the disabled redo shows that the old stroke was dropped.
  Drag(5);
  EXPECT_EQ(Line().PointCount(), 6) << "the press and its five moves";
  EXPECT_FALSE(Enabled(REDO));
}

// A tap, unlike a drag, makes the pen draw a prepared stroke by itself over some time. The cases
// check that its width and colour follow the lamp lit in the pen's close-up.
TEST_F(Tablet, ATapWithThePenDrawsItsStrokeInTheLineOfTheLitLamp) {
  WithThePen();
  // Without the pen in hand the sheet does not react.
  Tap(TABLET + NMTablet::tabletPenHintCanvas);
  EXPECT_EQ(Said(), Message(MessageKey::tablet_no_response));
  EXPECT_EQ(Line().PointCount(), 0);

  struct Case {
    int presses;  // of the pen's button, in its close-up, from lamp 0
    float width;
    const char* colour;
  };
  // The canvas gives its widths in its own units while the line renderer's width includes the
  // sheet's scale, so the expected width is multiplied by it.
  const float scale = Headless::Find(TABLET + NMTablet::tabletPenHintCanvas)->Rect().LossyScale().x;
  SelectThePen();
  // Adds up over the cases, since the pen keeps its lamp between them. Presses of 0, 1, 1 and 1
  // reach lamps 0, 1, 2 and 3, whose modes 5, 0, 2 and 3 are thick yellow, thin red, thin blue and
  // thick blue.
  int lamp = 0;
  for (const Case& c :
       {Case{0, TabletPenHintCanvas::THICK_WIDTH, "yellow"}, Case{1, TabletPenHintCanvas::THIN_WIDTH, "red"},
        Case{1, TabletPenHintCanvas::THIN_WIDTH, "blue"}, Case{1, TabletPenHintCanvas::THICK_WIDTH, "blue"}}) {
    SCOPED_TRACE(c.colour);
    if (c.presses) {
      // The pen is already selected, so a single tap opens the close-up. The slot is written out
      // here, unlike in SelectThePen, and has to match the room's configuration.
      Tap(STAGE + "InventoryBar/ItemBox/ItemSlot1/TabletPen/Button");  // opens the close-up
      Tap(PEN + NMTabletPen::buttonRect, c.presses);
      lamp += c.presses;
      EXPECT_EQ(Said(), Message(MessageKey::zoom_item_tablet_pen_button));
      // Exactly one of the four lamps may be lit, the one reached so far.
      for (int i = 0; i < 4; ++i) EXPECT_EQ(Shown(PEN + "Base/Lamp" + std::to_string(i)), i == lamp);
      Tap(STAGE + "ItemView/CloseButton");
      stage->RunFor(0.3);
      ASSERT_TRUE(Model().IsItemSelected(Items::TabletPen));
    }
    Tap(TABLET + NMTablet::tabletPenHintCanvas);
    // Long enough for the pen to finish: the checks below want the complete line and the pen's
    // picture gone.
    stage->RunFor(1.2);
    EXPECT_EQ(Said(), Message(MessageKey::tablet_draw));
    EXPECT_GT(Line().PointCount(), 20);
    EXPECT_NEAR(Line().Width(), c.width * scale, 1e-3);
    const Engine::Color expected = Headless::Find(TABLET + NMTablet::tabletPenHintCanvas)
                                       ->GetComponent<TabletPenHintCanvas>()
                                       ->GetLineMode(ItemZoomTabletPen::modes[lamp])
                                       .color;
    EXPECT_EQ(Line().GetColor().r, expected.r);
    EXPECT_EQ(Line().GetColor().b, expected.b);
    EXPECT_FALSE(Shown(TABLET + NMTablet::penDrawing)) << "the pen stays after its stroke";
    EXPECT_TRUE(Enabled(UNDO));
  }
  // The line modes by number: thin and thick in red, blue and yellow.
  auto* canvas = Headless::Find(TABLET + NMTablet::tabletPenHintCanvas)->GetComponent<TabletPenHintCanvas>();
  // A mode packs width and colour: the remainder by 2 is the width, 0 thin and 1 thick, and each
  // pair shares a colour. Mode 5 has remainder 1 and lies in the last pair, so it is thick yellow.
  // The width here is that index, not THIN_WIDTH or THICK_WIDTH.
  for (int mode = 0; mode < 6; ++mode) {
    EXPECT_EQ(canvas->GetLineMode(mode).width, mode % 2);
    const Engine::Color colour = canvas->GetLineMode(mode).color;
    const Engine::Color want = mode < 2 ? canvas->colorRed : mode < 4 ? canvas->colorBlue : canvas->colorYellow;
    EXPECT_EQ(colour.r, want.r);
    EXPECT_EQ(colour.g, want.g);
  }
  // The loop compares the colours only with the canvas's own fields; these three checks make sure
  // that the fields hold hues that fit their names.
  EXPECT_GT(canvas->colorRed.r, canvas->colorRed.b);
  EXPECT_GT(canvas->colorBlue.b, canvas->colorBlue.r);
  EXPECT_GT(canvas->colorYellow.g, canvas->colorYellow.b);
}

TEST_F(Tablet, ThePenButtonCyclesItsFourLampsAndItsModesFromTheLamp) {
  WithThePen();
  const auto& data = Model().roomConfiguration.itemData.at(static_cast<std::size_t>(Items::TabletPen));
  // The first tap selects the pen and the second opens its close-up.
  Tap(STAGE + "InventoryBar/ItemBox/ItemSlot" + std::to_string(data.slot) + "/TabletPen/Button", 2);
  stage->RunFor(0.3);
  ASSERT_EQ(Model().itemViewed.GetValue(), "TabletPen");
  auto* pen = Headless::Find(PEN)->GetComponent<ItemZoomTabletPen>();
  // The mode before any press comes first, so four presses give five entries, and the last equals
  // the first because the lamps wrap round.
  std::vector<int> modes{pen->mode};
  for (int i = 0; i < 4; ++i) {
    Tap(PEN + NMTabletPen::buttonRect);
    EXPECT_TRUE(Shown(PEN + NMTabletPen::buttonPushed)) << "pushed for a moment";
    stage->RunFor(0.2);
    EXPECT_FALSE(Shown(PEN + NMTabletPen::buttonPushed));
    modes.push_back(pen->mode);
  }
  EXPECT_EQ(modes, (std::vector<int>{5, 0, 2, 3, 5}));
  EXPECT_EQ(Engine::Audio::Played().back().clip, "Switch");
  // The pen's body describes it.
  Tap(PEN + NMTabletPen::base);
  EXPECT_EQ(Said(), Message(MessageKey::zoom_item_tablet_pen));
}

// One row of the table below: the order pressed, whether the door already has its temperature
// coat, and whether the lock should open.
struct HistoryAttempt {
  const char* what;
  bool temperatureCoat;
  std::vector<int> presses;
  bool opens;
};

TEST_F(Tablet, TheHistoryLockOpensOnTheOrderTheCirclesWereDrawnInOnceTheDoorHasItsTemperatureCoat) {
  std::vector<Flags> beforeTheCoat = AT_THE_TABLET;
  // The coat is the last flag of the list, so dropping it gives the game one step earlier; the
  // assertion on DoorPaintedTemperature below checks this.
  beforeTheCoat.pop_back();
  for (const HistoryAttempt& attempt :
       {HistoryAttempt{"the drawing order", true, HistoryHintCanvas::key, true},
        HistoryAttempt{"the drawing order before the coat", false, HistoryHintCanvas::key, false},
        HistoryAttempt{"the last two swapped", true, {4, 1, 5, 0, 2, 3}, false},
        HistoryAttempt{"left to right", true, {0, 1, 2, 3, 4, 5}, false}}) {
    SCOPED_TRACE(attempt.what);
    // Each attempt gets a game of its own, so that an opened lock cannot carry over into the next
    // row.
    Continue(attempt.temperatureCoat ? AT_THE_TABLET : beforeTheCoat);
    ASSERT_EQ(Model().GetFlag(Flags::DoorPaintedTemperature), attempt.temperatureCoat);
    ASSERT_FALSE(Model().GetFlag(Flags::HistoryInputUnlocked));
    OpenLock(InputViews::HistoryInput);
    for (int t : attempt.presses) Tap(HISTORY_LOCK + HistoryInput::BUTTON_PREFIX + std::to_string(t));
    // Time for the lock to judge the attempt and, if it failed, to clear the circles, which the
    // loop below expects to be gone.
    stage->RunFor(1.5);
    EXPECT_EQ(Model().GetFlag(Flags::HistoryInputUnlocked), attempt.opens);
    if (!attempt.opens) {
      for (int t = 0; t < HistoryInput::BUTTON_COUNT; ++t) {
        EXPECT_FALSE(Shown(HISTORY_LOCK + HistoryInput::BUTTON_PREFIX + std::to_string(t) + "/Circle"))
            << "a failed attempt leaves circle " << t;
      }
    }
  }
}

TEST_F(Tablet, AHistoryKeyCountsOncePerAttemptAndResetStartsAnewAttempt) {
  Continue(AT_THE_TABLET);
  OpenLock(InputViews::HistoryInput);
  auto* checker = Headless::Find(HISTORY_LOCK)->GetComponent<Karv::SerialInputChecker>();
  const std::string key4 = HISTORY_LOCK + HistoryInput::BUTTON_PREFIX + "4";
  Tap(key4);
  EXPECT_TRUE(Shown(key4 + "/Circle"));
  Tap(key4);
  EXPECT_EQ(checker->InputCount(), 1) << "the second press on a drawn key counted";
  EXPECT_EQ(Played("Click"), 1);

  // Five wrong-ordered presses, then reset: the circles go and a whole new attempt opens the lock.
  for (int t : {0, 1, 2, 3}) Tap(HISTORY_LOCK + HistoryInput::BUTTON_PREFIX + std::to_string(t));
  // Key 4 and the four others make five presses, one short of a full attempt, so it is the reset
  // that clears them and not a failed attempt.
  Tap(HISTORY_LOCK + HistoryInput::RESET_BUTTON);
  EXPECT_EQ(checker->InputCount(), 0);
  EXPECT_FALSE(Shown(key4 + "/Circle"));
  // One click for key 4, four for keys 0 to 3 and one for the reset; the repeated press on key 4
  // made no sound.
  EXPECT_EQ(Played("Click"), 6);
  for (int t : HistoryHintCanvas::key) Tap(HISTORY_LOCK + HistoryInput::BUTTON_PREFIX + std::to_string(t));
  // The flag is checked without running the clock further, so the lock has to open with the last
  // key itself.
  EXPECT_TRUE(Model().GetFlag(Flags::HistoryInputUnlocked));
}

TEST_F(Tablet, TheTabletPenLockShowsTheTabletsLinesAndOpensOnThePensFourLampsOnceThePenIsFound) {
  // Both rounds press the same states; they differ in GetItemTabletPen alone, so that flag decides
  // whether the lock opens.
  std::vector<Flags> withoutThePen = AT_THE_TABLET;
  withoutThePen.insert(withoutThePen.end(), {Flags::HistoryInputUnlocked, Flags::GetItemBatteryBoxShelf});
  for (bool penFound : {false, true}) {
    SCOPED_TRACE(penFound ? "with the pen" : "before the pen");
    std::vector<Flags> flags = withoutThePen;
    if (penFound) flags.push_back(Flags::GetItemTabletPen);
    Continue(flags);
    OpenLock(InputViews::TabletPenInput);
    // The tablet's canvas is fetched just for its colours, which the lock's lines have to share.
    auto* canvas = Headless::Find(TABLET + NMTablet::tabletPenHintCanvas)->GetComponent<TabletPenHintCanvas>();
    const std::string slot0 = PEN_LOCK + TabletPenInput::BUTTON_PREFIX + "0/";
    // State 0, as bound: the thin red line of the tablet.
    EXPECT_TRUE(Shown(slot0 + "ThinLine"));
    EXPECT_FALSE(Shown(slot0 + "ThickLine"));
    EXPECT_EQ(Headless::Find(slot0 + "ThinLine")->GetComponent<Engine::Image>()->GetColor().r, canvas->colorRed.r);
    // A tap moves a button on by one state from 0, so its number of taps equals the state wanted:
    // 5, 0, 2 and 3 for the four buttons. Button 1 is not tapped at all and stays on the thin red
    // line.
    for (int i = 0; i < TabletPenInput::BUTTON_COUNT; ++i)
      Tap(PEN_LOCK + TabletPenInput::BUTTON_PREFIX + std::to_string(i), ItemZoomTabletPen::modes[i]);
    // Slot 0 at state 5: the thick yellow line.
    EXPECT_TRUE(Shown(slot0 + "ThickLine"));
    EXPECT_FALSE(Shown(slot0 + "ThinLine"));
    const Engine::Color thick = Headless::Find(slot0 + "ThickLine")->GetComponent<Engine::Image>()->GetColor();
    EXPECT_EQ(thick.g, canvas->colorYellow.g);
    EXPECT_EQ(thick.b, canvas->colorYellow.b);
    stage->RunFor(1.5);
    EXPECT_EQ(Model().GetFlag(Flags::TabletPenInputUnlocked), penFound);
  }
}

}  // namespace
