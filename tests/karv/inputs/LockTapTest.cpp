// The test room's panel of locks played through taps: state tiles with an enter button and its
// shake, number wheels, and a keypad with undo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Assets.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Headless.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "karv/inputs/InputEnterButton.h"
#include "karv/inputs/NumberUpDownChecker.h"
#include "karv/inputs/SerialInputChecker.h"
#include "karv/inputs/StateInputChecker.h"
#include "karv/state/RoomModel.h"
#include "karv/services/SoundManager.h"
#include "tests/karv/inputs/PanelLockFixture.h"
#include "tests/karv/testroom/TestRoom.h"
#include "tests/karv/testroom/TestRoomLocks.h"
#include "tests/karv/testroom/TestRoomViews.h"

using namespace Karv;
using Engine::Headless;
using TestRoom::Flags;

namespace {

// Plays the three locks of the panel by taps and checks what a player would notice: pictures,
// digits, sounds, the shake and the flag that opens. The tiles only change their row and leave the
// check to a separate enter button, while the wheels open at the turn, and the keypad at the
// press, that completes the code. Effects add up within a test, so the expected sound lists count
// the taps made so far. The shake lasts half a second, so a test has to step frames right after
// the tap to see it begin.
TEST_F(PanelLock, ContentAsksForTheHighFrameRate) { EXPECT_EQ(panel->IsHighFPS(), std::optional<bool>(true)); }

TEST_F(PanelLock, TilesCycleThroughTheirStatesAndShowThem) {
  struct Case {
    const char* tile;
    int taps;
    int state;
  };
  // Four pictures tapped five times end at the second; the pick tile has two states.
  for (const Case c : {Case{"Tiles/Tile0", 5, 1}, Case{"Tiles/Tile1", 4, 1}, Case{"Tiles/Tile2", 3, 1}}) {
    // The tile's position is the last character of its path, so this works for single digits only.
    const int index = c.tile[std::string(c.tile).size() - 1] - '0';
    Tap(c.tile, c.taps);
    // The state is the number of taps modulo the number of states: 5 mod 4, 4 mod 3 and 3 mod 2
    // all leave 1.
    EXPECT_EQ(Unit(panel->tiles, index), c.state) << c.tile;
  }
  // The three tiles show their state in different ways: the first changes its sprite, the second
  // its text, and the third switches on one child object per state.
  auto* image = Headless::Find(std::string(PANEL) + "Tiles/Tile0")->GetComponent<Engine::Image>();
  EXPECT_EQ(image->Sprite(), "art/demo_button.svg");
  EXPECT_EQ(TextOf("Tiles/Tile1"), "B");
  EXPECT_FALSE(Headless::Find(std::string(PANEL) + "Tiles/Tile2/State0")->ActiveSelf());
  EXPECT_TRUE(Headless::Find(std::string(PANEL) + "Tiles/Tile2/State1")->ActiveSelf());
  // Every tile tap plays the checker's sound, not the button's own click.
  EXPECT_EQ(Played(), std::vector<std::string>(12, TestRoom::TILE_SOUND));
}

TEST_F(PanelLock, TileSoundPlaysAfterTheStateHasAdvanced) {
  std::vector<std::size_t> playedAtChange;
  // Notes how many sounds had been played at the moment of a change. The first change sees 0 and
  // the second 1, so a tap's own sound comes after its change. The false leaves out a call for the
  // starting value.
  panel->tiles->GetStateObservable(0)->Subscribe([&](const int&) { playedAtChange.push_back(Played().size()); }, false);
  Tap("Tiles/Tile0", 2);
  EXPECT_EQ(playedAtChange, (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(Played().size(), 2u);
}

TEST_F(PanelLock, TilesShowTheirStateFromTheStartAndWhoeverChangesIt) {
  EXPECT_EQ(TextOf("Tiles/Tile1"), "A");
  EXPECT_TRUE(Headless::Find(std::string(PANEL) + "Tiles/Tile2/State0")->ActiveSelf());
  // Set without a tap, so the tile has to follow the value and not its own button.
  panel->tiles->GetStateObservable(1)->SetValue(2);
  EXPECT_EQ(TextOf("Tiles/Tile1"), "C");
}

TEST_F(PanelLock, EnterButtonOpensAMatchingRowAndShakesAWrongOne) {
  auto* enter = Headless::Find(std::string(PANEL) + "Tiles/InputEnterButton");
  // Read before the first tap, while the button is at rest; the offsets below are measured from
  // here.
  const float home = enter->Rect().AnchoredPosition().x;
  Tap("Tiles/InputEnterButton");
  EXPECT_FALSE(model->GetFlag(Flags::DoorUnlocked));
  EXPECT_EQ(Played(), std::vector<std::string>{"Click"}) << "the enter button's own sound";
  EXPECT_LT(FirstMove(*enter, home), 0) << "shaken toward the left";
  Tap("Tiles/InputEnterButton");  // during the shake: no second one on top
  // Together with the frames already run, this passes the end of the first shake. Had the second
  // tap restarted it, the button would still be away from home.
  stage.RunFor(0.45);
  EXPECT_FLOAT_EQ(enter->Rect().AnchoredPosition().x, home) << "one shake of 0.5 s, not restarted";
  // A second wrong tap after the shake plays it again.
  Tap("Tiles/InputEnterButton");
  EXPECT_LT(FirstMove(*enter, home), 0);
  stage.RunFor(0.5);

  // Tile taps alone never open it, even with the row right.
  Tap("Tiles/Tile0", TestRoom::TILES_KEY[0]);
  Tap("Tiles/Tile1", TestRoom::TILES_KEY[1]);
  Tap("Tiles/Tile2", TestRoom::TILES_KEY[2]);
  EXPECT_FALSE(model->GetFlag(Flags::DoorUnlocked));
  Tap("Tiles/InputEnterButton");
  EXPECT_TRUE(model->GetFlag(Flags::DoorUnlocked));
  EXPECT_EQ(FirstMove(*enter, home), 0) << "a matching row does not shake";
}

TEST_F(PanelLock, WheelsWrapBothWaysAndOpenAtTheTurnThatMatches) {
  EXPECT_EQ(TextOf("Wheels/Unit0/NumberText"), "0");
  Tap("Wheels/Unit0/NumberDownButton");
  EXPECT_EQ(TextOf("Wheels/Unit0/NumberText"), "9");
  Tap("Wheels/Unit0/NumberUpButton");
  EXPECT_EQ(TextOf("Wheels/Unit0/NumberText"), "0");
  // Brings the first wheel to 9 again. The second then stops at 2, one short of the key, so that
  // the next turn alone makes the match.
  Tap("Wheels/Unit0/NumberDownButton");
  Tap("Wheels/Unit1/NumberUpButton", 2);
  EXPECT_FALSE(model->GetFlag(Flags::LampMade));
  Tap("Wheels/Unit1/NumberUpButton");
  EXPECT_TRUE(model->GetFlag(Flags::LampMade)) << "9-3";
  EXPECT_EQ(TextOf("Wheels/Unit1/NumberText"), "3");
  EXPECT_EQ(Played(), std::vector<std::string>(6, "Click"));
}

// The undone 0 is typed again, so the presses that count are 2 0 1. The undo key clicks like the
// others, which makes five sounds for five taps, and taking a press back is not a failed attempt.
TEST_F(PanelLock, KeypadTakesAttemptsWithUndoThroughTaps) {
  int failed = 0;
  panel->keypad->onFailed.Connect([&failed] { ++failed; });
  Tap("Keypad/Key2");
  Tap("Keypad/Key0");
  Tap("Keypad/Undo");
  EXPECT_EQ(panel->keypad->InputCount(), 1);
  Tap("Keypad/Key0");
  Tap("Keypad/Key1");
  EXPECT_TRUE(model->GetFlag(Flags::DoorOpened));
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(Played(), std::vector<std::string>(5, "Click"));
}

}  // namespace

namespace {

TEST_F(PanelLock, ButtonBeyondTheKeyIsRefusedAndLeftUnbound) {
  EXPECT_EQ(panel->tiles->AddButtonCount(), 3);
  EXPECT_EQ(panel->tiles->AddButton("Tile0"), nullptr);
  EXPECT_EQ(panel->tiles->AddButtonCount(), 3);
  // If the refused call had still bound the tile a second time, one tap would move it two steps.
  Tap("Tiles/Tile0");
  EXPECT_EQ(Unit(panel->tiles, 0), 1) << "still one step per tap";
}

}  // namespace
