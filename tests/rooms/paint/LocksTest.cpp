// The bucket and gradation locks, the red sub-room's lock box and the colour sample's fan, played in
// the room scene through taps (and, for the fan, presses and drags) on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "karv/state/RoomModel.h"
#include "karv/settings/GameSettings.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/inputs/BucketInput.h"
#include "rooms/paint/inputs/GradationInput.h"
#include "rooms/paint/inputs/buttons/BucketInputButton.h"
#include "rooms/paint/items/ColorSampleCard.h"
#include "rooms/paint/items/ColorSampleSortView.h"
#include "tests/karv/testing/PastTheTitle.h"
#include "tests/rooms/paint/PaintRoom.h"

using Engine::Headless;

namespace {

using namespace Paint;

// Plays puzzle inputs of the paint room end to end and reads the results from the room model, the
// scene objects and the list of played sounds. A fixture starts a new game, then tests open a
// lock, tap its buttons a set number of times and press enter, because tapping the buttons alone
// does not unlock anything. A second fixture builds on the first and brings the colour sample's
// close-up onto the screen, where cards are dragged between slots. Effects with a delay need the
// virtual clock run forward before they are checked.
const std::string INPUT_VIEW = "Canvas/Stage/InputView/";
// These paths end in a slash so that a child's name can be appended directly. They are built from
// INPUT_VIEW while the program starts, so they have to stay below it.
const std::string BUCKET_LOCK = INPUT_VIEW + "BucketInput/";
const std::string GRADATION_LOCK = INPUT_VIEW + "GradationInput/";
const std::string RED_ROOM = "Canvas/Stage/RoomView/SubRoomRed/";
const std::string SAMPLE = "Canvas/Stage/ItemView/ColorSample/";

// The assets are declared before the stage, so they are constructed first and destroyed last. The
// model pointer is borrowed and belongs to one loaded scene, so each SetUp fetches it again.
struct PaintLocks : ::testing::Test {
  PaintTest::GameAssets assets;
  Headless stage;
  Karv::RoomModel* model = nullptr;

  void SetUp() override {
    KarvTest::PassTheTitle();
    // The setting is static and outlives a test, and continuing a saved game sets it to true. It
    // is cleared before the scene loads so that the room starts as a new game.
    Karv::GameSettings::load = false;
    ASSERT_TRUE(stage.LoadScene("Main"));
    stage.RunFrames(2);
    model = PaintTest::LoadedModel();
    ASSERT_NE(model, nullptr);
    // The tutorial is over: the room takes taps.
    model->tutorialVisible.SetValue(false);
    stage.RunFor(0.5);
    // Cleared last, so sounds from starting the room do not enter the counts that the tests
    // compare exactly.
    Engine::Audio::ClearPlayed();
  }

  // A failed tap ends only this helper, since ASSERT returns from the function it stands in; the
  // calling test goes on. With times at 0 nothing is tapped, which is how Enter leaves a button in
  // its first state.
  void Tap(const std::string& path, int times = 1) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(stage.Tap(path)) << path << ": " << stage.Error();
  }
  // Shows the lock through the model, without walking to the face it belongs to, then gives the
  // view 0.3 s before the first tap.
  void OpenLock(InputViews lock) {
    model->ShowInputView(lock);
    stage.RunFor(0.3);
  }
  // Taps button i of the lock as often as the key's element i asks.
  void Enter(const std::string& lock, const std::vector<std::string>& buttons, const std::vector<int>& states) {
    // The taps add to whatever state a button already has, so the result equals the key only when
    // the buttons start at their first state. The states need at least as many elements as there
    // are buttons.
    for (std::size_t i = 0; i < buttons.size(); ++i) Tap(lock + buttons[i], states[i]);
  }
  static std::vector<std::string> BucketButtons() {
    std::vector<std::string> paths;
    for (int i = 0; i < BucketInput::BUTTON_COUNT; ++i) paths.push_back(BucketInput::BUTTON_PREFIX + std::to_string(i));
    return paths;
  }
  // Counts since the last ClearPlayed, not since the last call, so later checks within one test
  // expect running totals.
  static int Count(const std::string& sound) {
    const auto& played = Engine::Audio::Played();
    return static_cast<int>(
        std::count_if(played.begin(), played.end(), [&](const auto& r) { return r.clip == sound; }));
  }
  // Finds hidden objects as well as visible ones. A missing object is recorded as a test failure
  // here, and the null still goes back to the caller.
  static Engine::SceneObject* Object(const std::string& path) {
    Engine::SceneObject* found = Headless::Find(path);
    EXPECT_NE(found, nullptr) << path;
    return found;
  }
  // False means present but hidden; an object missing from the scene fails the test through
  // Object, so EXPECT_FALSE on this cannot pass because of a mistyped path.
  static bool Shown(const std::string& path) {
    Engine::SceneObject* found = Object(path);
    return found && found->ActiveInHierarchy();
  }
  // The first horizontal offset the object takes from where it stands, frame by frame (0 if none).
  float FirstMove(const std::string& path) {
    Engine::SceneObject* object = Object(path);
    if (!object) return 0;
    // The resting place is read at the time of the call, so call this straight after the tap that
    // should start the movement. Only ten frames are watched.
    const float home = object->Rect().AnchoredPosition().x;
    for (int frame = 0; frame < 10; ++frame) {
      stage.RunFrames(1);
      const float moved = object->Rect().AnchoredPosition().x - home;
      if (moved != 0) return moved;
    }
    return 0;
  }
};

TEST_F(PaintLocks, BucketLockOpensOnlyWithThePaletteAndTheFourBucketsOfTheCloseUp) {
  struct Case {
    const char* what;
    bool palette;
    std::vector<int> states;
    bool opens;
  };
  for (const Case& c : {Case{"right buckets, no palette yet", false, BucketInput::KEY, false},
                        Case{"palette, one bucket off", true, {0, 1, 4, 2}, false},
                        Case{"palette and the right buckets", true, BucketInput::KEY, true}}) {
    SCOPED_TRACE(c.what);
    // Loads the room afresh for each case, so the palette flag, the button states and the click
    // count do not carry over from the case before. It also replaces the model pointer.
    SetUp();
    if (c.palette) model->SetFlag(Flags::GetItemPalette);
    OpenLock(InputViews::BucketInput);
    Enter(BUCKET_LOCK, BucketButtons(), c.states);
    EXPECT_FALSE(model->GetFlag(Flags::BucketInputUnlocked)) << "the buckets alone never open it";
    Tap(BUCKET_LOCK + "InputEnterButton");
    EXPECT_EQ(model->GetFlag(Flags::BucketInputUnlocked), c.opens);
    // This check also runs frames, so it comes after the flag has been read straight from the tap.
    EXPECT_EQ(FirstMove(BUCKET_LOCK + "InputEnterButton") != 0, !c.opens) << "a refused code shakes the enter button";
    // The key is also the number of taps: 0, 1, 4, 2 makes 7 bucket taps, and with the enter
    // button 8 clicks are expected.
    const int taps = c.states[0] + c.states[1] + c.states[2] + c.states[3];
    EXPECT_EQ(Count("Click"), taps + 1) << "every bucket and the enter button click";
  }
}

TEST_F(PaintLocks, BucketButtonShowsSixLooksAndWrapsToTheFirst) {
  OpenLock(InputViews::BucketInput);
  const std::string path = BUCKET_LOCK + BucketInput::BUTTON_PREFIX + "2";
  auto* button = Object(path)->GetComponent<BucketInputButton>();
  auto* image = Object(path)->GetComponent<Engine::Image>();
  ASSERT_NE(button, nullptr);
  ASSERT_NE(image, nullptr);
  // Three pictures give six looks because the third is used at four rotations.
  ASSERT_EQ(button->sprites.size(), 3u);
  struct Look {
    int picture;
    float rotation;
  };
  // Empty, full, then the brush bucket upright, opening left, upside down, opening right; and round.
  const std::vector<Look> looks{{0, 0}, {1, 0}, {2, 0}, {2, 90}, {2, 180}, {2, 270}, {0, 0}};
  // Each look is checked before the tap that leaves it, so index 0 is the untouched button and
  // index 6, after six taps, must equal index 0 again.
  for (std::size_t tap = 0; tap < looks.size(); ++tap) {
    SCOPED_TRACE("after " + std::to_string(tap) + " taps");
    EXPECT_EQ(image->Sprite(), button->sprites[static_cast<std::size_t>(looks[tap].picture)]);
    // Brings the angle into 0 to 360 before comparing, so a rotation given as -90 reads as 270.
    const float turned = std::fmod(Object(path)->Rect().WorldRotation() + 360, 360.0f);
    EXPECT_NEAR(turned, looks[tap].rotation, 0.01);
    Tap(path);
  }
}

TEST_F(PaintLocks, GradationLockOpensOnTheStripsOfTheWallWithoutAnyCondition) {
  OpenLock(InputViews::GradationInput);
  // Six shades a chip: six taps come back to the palest.
  const std::string chip = GRADATION_LOCK + GradationInput::BUTTONS[0];
  auto* image = Object(chip)->GetComponent<Engine::Image>();
  const std::string palest = image->Sprite();
  Tap(chip, 1);
  EXPECT_NE(image->Sprite(), palest);
  // One tap and five more make six, which also puts the chip back to its first state, as Enter
  // needs below.
  Tap(chip, 5);
  EXPECT_EQ(image->Sprite(), palest);

  // The last chip is one tap short, so this code is refused. The refusal leaves the chips as they
  // are, and a single further tap on that chip completes 5, 4, 2, 1, 5, 2.
  Enter(GRADATION_LOCK, GradationInput::BUTTONS, {5, 4, 2, 1, 5, 1});
  Tap(GRADATION_LOCK + "InputEnterButton");
  EXPECT_FALSE(model->GetFlag(Flags::GradationInputUnlocked));
  Tap(GRADATION_LOCK + GradationInput::BUTTONS[5]);
  Tap(GRADATION_LOCK + "InputEnterButton");
  EXPECT_TRUE(model->GetFlag(Flags::GradationInputUnlocked));
}

TEST_F(PaintLocks, RedSubRoomBoxOpensAfterTheLockAndHandsOutTheColourSample) {
  model->MoveFace(Faces::SubRoomRed);
  stage.RunFor(0.3);
  EXPECT_TRUE(Shown(RED_ROOM + NMSubRoomRed::gradationInputDisplay));
  EXPECT_FALSE(Shown(RED_ROOM + NMSubRoomRed::gradationInputOpened));
  Tap(RED_ROOM + NMSubRoomRed::gradationInputRect);
  EXPECT_EQ(model->inputViewed.GetValue(), "GradationInput") << "the locked box opens its lock";
  stage.RunFor(0.3);
  Enter(GRADATION_LOCK, GradationInput::BUTTONS, GradationInput::KEY);
  Tap(GRADATION_LOCK + "InputEnterButton");
  // The view closes after 0.5 s with "Accept", and the box opens 0.5 s after that.
  stage.RunFor(0.6);
  EXPECT_EQ(model->inputViewed.GetValue(), "");
  EXPECT_EQ(Count("Accept"), 1);
  // At 0.6 s the view has closed but the box has not opened yet; the next 0.5 s brings the time to
  // 1.1 s, past the opening at 1.0 s.
  EXPECT_FALSE(Shown(RED_ROOM + NMSubRoomRed::gradationInputOpened));
  stage.RunFor(0.5);
  EXPECT_TRUE(Shown(RED_ROOM + NMSubRoomRed::gradationInputOpened));
  EXPECT_FALSE(Shown(RED_ROOM + NMSubRoomRed::gradationInputRect));
  EXPECT_FALSE(Shown(RED_ROOM + NMSubRoomRed::gradationInputDisplay));
  EXPECT_EQ(Count("OpenBox"), 1);

  Tap(RED_ROOM + NMSubRoomRed::colorSample);
  EXPECT_TRUE(model->GetFlag(Flags::GetItemColorSample));
  EXPECT_EQ(model->GetItemCount(Items::ColorSample), 1);
  EXPECT_FALSE(Shown(RED_ROOM + NMSubRoomRed::colorSample));
  EXPECT_EQ(Count("Get"), 1);

  // Shown again, the box stands closed; open, a tap opens it with no lock in between.
  model->MoveFace(Faces::Door);
  stage.RunFor(0.3);
  model->MoveFace(Faces::SubRoomRed);
  stage.RunFor(0.3);
  EXPECT_FALSE(Shown(RED_ROOM + NMSubRoomRed::gradationInputOpened));
  Tap(RED_ROOM + NMSubRoomRed::gradationInputRect);
  EXPECT_EQ(model->inputViewed.GetValue(), "");
  EXPECT_TRUE(Shown(RED_ROOM + NMSubRoomRed::gradationInputOpened));
  // The sounds were not cleared in between, so the total is one opening after the lock and one by
  // this tap.
  EXPECT_EQ(Count("OpenBox"), 2);
}

TEST_F(PaintLocks, AFaceThatIsGoneNoLongerHearsItsLock) {
  // Content may remove a face while the room model lives on: its lock opening later must not reach it.
  Object(RED_ROOM.substr(0, RED_ROOM.size() - 1))->Destroy();
  stage.RunFrames(2);
  ASSERT_EQ(Headless::Find(RED_ROOM + NMSubRoomRed::gradationInputRect), nullptr);
  model->SetFlag(Flags::GradationInputUnlocked);
  // Longer than the 0.5 s and further 0.5 s that the closing and opening take, so a reaction that
  // was still scheduled would have sounded by now.
  stage.RunFor(1.2);
  EXPECT_EQ(Count("Accept"), 0);
  EXPECT_EQ(Count("OpenBox"), 0);
}

// The colour sample's close-up, opened from the inventory after the sample is taken.
struct ColorSampleFan : PaintLocks {
  ColorSampleSortView* sortView = nullptr;

  // Runs the base set-up first, because the item is handed out through the model it fetches. The
  // sort view is still hidden at the end, but its component can already be looked up.
  void SetUp() override {
    PaintLocks::SetUp();
    model->GetItem(Items::ColorSample, Flags::GetItemColorSample, "");
    stage.RunFor(0.3);
    const std::string icon = "Canvas/Stage/InventoryBar/ItemBox/ItemSlot1/ColorSample";
    Tap(icon);  // selects it
    Tap(icon);  // opens its close-up
    stage.RunFor(0.5);
    ASSERT_EQ(model->itemViewed.GetValue(), "ColorSample");
    sortView = Object(SAMPLE + NMColorSample::colorSampleSortView)->GetComponent<ColorSampleSortView>();
    ASSERT_NE(sortView, nullptr);
  }
  static float Angle(const ColorSampleCard& card) {
    // Adding two full turns keeps the result from being negative for rotations down to -720: -20
    // becomes 700 and then 340.
    return std::fmod(card.Object()->Rect().LocalRotation() + 720, 360.0f);
  }
  // Lists card ids by slot, so the first number is the card in slot 0.
  static std::vector<int> Order(const ColorSampleSortView& view) {
    std::vector<int> ids;
    for (const auto* card : view.cards) ids.push_back(card->cardId);
    return ids;
  }
  // The pointer `radius` units from the card's pin, `degrees` from straight up, clockwise.
  static Engine::Vector2 AroundPin(const ColorSampleCard& card, float degrees, float radius = 380) {
    // Sine goes to x and cosine to y because the angle starts at straight up: 0 degrees gives a
    // point 380 above the pin, 90 degrees one 380 to its right. Card rotations run the other way,
    // so a pointer at 9 degrees means a card angle of 351.
    const Engine::Vector2 pin = card.Object()->Rect().LocalToWorld({0, 0});
    const float r = degrees * 3.14159265f / 180;
    return {pin.x + radius * std::sin(r), pin.y + radius * std::cos(r)};
  }
};

TEST_F(ColorSampleFan, DeckFansOutIntoFiveCardsThatStayFanned) {
  EXPECT_TRUE(Shown(SAMPLE + NMColorSample::base));
  EXPECT_FALSE(Shown(SAMPLE + NMColorSample::colorSampleSortView));
  EXPECT_FALSE(Shown(SAMPLE + NMColorSample::hintText));
  Tap(SAMPLE + NMColorSample::base);
  stage.RunFor(0.3);
  EXPECT_FALSE(Shown(SAMPLE + NMColorSample::base));
  EXPECT_TRUE(Shown(SAMPLE + NMColorSample::colorSampleSortView));
  EXPECT_TRUE(Shown(SAMPLE + NMColorSample::hintText));
  ASSERT_EQ(Order(*sortView), (std::vector<int>{3, 1, 4, 0, 2}));
  for (std::size_t p = 0; p < sortView->cards.size(); ++p) {
    // Slots lie 20 degrees apart, so slots 0 to 4 stand at 0, 340, 320, 300 and 280. The fmod
    // turns slot 0's 360 into 0, matching Angle.
    const float expected = std::fmod(360 - 20.0f * static_cast<float>(p), 360.0f);
    EXPECT_NEAR(Angle(*sortView->cards[p]), expected, 0.01) << "slot " << p;
    EXPECT_FALSE(Shown(SAMPLE + "ColorSampleSortView/ColorSampleCard" + std::to_string(sortView->cards[p]->cardId) +
                       "/" + ColorSampleCard::UP_ARROW));
  }
  // Closed and opened again, the cards are still fanned out.
  model->CloseItemView();
  stage.RunFor(0.3);
  model->ShowItem(Items::ColorSample);
  stage.RunFor(0.3);
  EXPECT_FALSE(Shown(SAMPLE + NMColorSample::base));
  EXPECT_TRUE(Shown(SAMPLE + NMColorSample::colorSampleSortView));
}

TEST_F(ColorSampleFan, DraggedCardTakesTheSlotItPassesAndSettlesThereOnRelease) {
  Tap(SAMPLE + NMColorSample::base);
  stage.RunFor(0.3);
  Engine::Audio::ClearPlayed();
  // Both references name the cards, not the slots, so they still mean cards 3 and 1 after the
  // order changes.
  ColorSampleCard& top = *sortView->cards[0];  // card 3, upright
  ColorSampleCard& second = *sortView->cards[1];
  // Pressed on its own tip, where no other card lies.
  Engine::Input::PointerDown(AroundPin(top, 0));
  stage.RunFrames(1);
  EXPECT_TRUE(top.isDragging);
  Engine::Input::PointerMove(AroundPin(top, 9));
  stage.RunFrames(1);
  EXPECT_EQ(top.position, 0) << "still nearer its own slot";
  EXPECT_NEAR(Angle(top), 351, 0.5) << "the card follows the finger at once";
  EXPECT_FALSE(Shown(SAMPLE + "ColorSampleSortView/ColorSampleCard3/" + ColorSampleCard::UP_ARROW));
  EXPECT_TRUE(Shown(SAMPLE + "ColorSampleSortView/ColorSampleCard3/" + ColorSampleCard::DOWN_ARROW));
  Engine::Input::PointerMove(AroundPin(top, 12));
  stage.RunFrames(1);
  // At 12 degrees the card stands at 348, past the halfway angle of 350 between slots 0 and 1,
  // whereas 351 was still short of it.
  EXPECT_EQ(top.position, 1);
  EXPECT_EQ(Order(*sortView), (std::vector<int>{1, 3, 4, 0, 2})) << "the neighbour moved up";
  EXPECT_TRUE(Shown(SAMPLE + "ColorSampleSortView/ColorSampleCard3/" + ColorSampleCard::UP_ARROW));
  EXPECT_EQ(Count("Card"), 1);
  stage.RunFor(0.3);
  EXPECT_NEAR(Angle(second), 0, 0.01) << "the neighbour settled in slot 0";
  // Far past the fan's end it stops at the last slot.
  Engine::Input::PointerMove(AroundPin(top, 150));
  stage.RunFrames(1);
  // The pointer would put the card at 210, but the last slot's 280 is the limit. The wider
  // tolerance here is for a card under the finger; settled cards are held to 0.01.
  EXPECT_NEAR(Angle(top), 280, 0.5);
  EXPECT_EQ(Order(*sortView), (std::vector<int>{1, 4, 0, 2, 3}));
  Engine::Input::PointerMove(AroundPin(top, 45));
  stage.RunFrames(1);
  Engine::Input::PointerUp(AroundPin(top, 45));
  stage.RunFrames(1);
  EXPECT_FALSE(top.isDragging);
  // 45 degrees is a card angle of 315, and (360 - 315) / 20 = 2.25 rounds to slot 2, whose own
  // angle is 320.
  EXPECT_EQ(top.position, 2);
  stage.RunFor(0.3);
  EXPECT_NEAR(Angle(top), 320, 0.01) << "released, it settles into its slot";
  EXPECT_FALSE(Shown(SAMPLE + "ColorSampleSortView/ColorSampleCard3/" + ColorSampleCard::DOWN_ARROW));
  EXPECT_EQ(Order(*sortView), (std::vector<int>{1, 4, 3, 0, 2}));
}

// The slot is (360 - angle) / 20 rounded, with exact halves going to the even number: 350 gives
// 0.5 and slot 0, 330 gives 1.5 and slot 2, 310 gives 2.5 and slot 2. An ordinary round-half-up
// would put 350 in slot 1. The function is static, so no scene is needed.
TEST(ColorSampleCardSlots, HalfwayAnglesGoToTheEvenSlot) {
  struct Case {
    float angle;
    int slot;
  };
  for (const Case c :
       {Case{360, 0}, Case{350, 0}, Case{349.9f, 1}, Case{330, 2}, Case{310, 2}, Case{290, 4}, Case{280, 4}}) {
    EXPECT_EQ(ColorSampleCard::GetPositionFromAngle(c.angle), c.slot) << c.angle;
  }
}

}  // namespace
