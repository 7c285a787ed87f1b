// The keypad's row on the test room's panel, played through taps: the cursor, the entered symbols,
// undo, and the shake of a wrong attempt after which the row and the checker start over.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Reset.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Headless.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "karv/inputs/SerialInputChecker.h"
#include "karv/inputs/SerialInputField.h"
#include "karv/state/RoomModel.h"
#include "karv/services/SceneController.h"
#include "tests/karv/inputs/PanelLockFixture.h"
#include "tests/karv/testroom/TestRoom.h"

using namespace Karv;
using Engine::Headless;
using TestRoom::Flags;

namespace {

// Follows a keypad attempt from the presses to the row that displays it. The checker's events move
// the row, and the tests read the row back as a short string in which a star marks the blinking
// position. A wrong attempt freezes input and shakes the row, and the row and the checker start
// over only when the shake ends, so tests must let time pass before typing again. The last test
// builds a simpler row by hand, without a scene, that shows how much was entered but not what.
constexpr int UNDO = -1;
constexpr int RESET = -2;

// Adds to the panel fixture a way to read the display and to play a list of keys.
struct KeypadRow : PanelLock {
  // What each position shows, with a '*' after the one that blinks.
  static std::string Row() {
    // After the keys 2 and 0 this gives "c a _*": two symbols, then the empty position where the
    // cursor blinks.
    std::string row;
    for (int i = 0; i < 3; ++i) {
      auto* at = Headless::Find(std::string(PANEL) + "Keypad/Display/Code" + std::to_string(i));
      row += at->GetComponent<Engine::Text>()->GetText();
      if (at->GetComponent<InputCodeText>()->Blinking()) row += "*";
      if (i < 2) row += " ";
    }
    return row;
  }
  void Press(const std::vector<int>& keys) {
    for (const int key : keys) {
      // The reset is called on the checker directly, while the undo and the digits go through real
      // taps.
      if (key == RESET) panel->keypad->Reset();
      else Tap(key == UNDO ? "Keypad/Undo" : "Keypad/Key" + std::to_string(key));
    }
  }
};

TEST_F(KeypadRow, ShowsTheAttemptAsItIsTyped) {
  struct Case {
    const char* name;
    std::vector<int> keys;
    std::string row;
  };
  // The keys 0, 1 and 2 are shown as a, b and c. The cursor stands at the position the next press
  // will fill, so a full row has none.
  const std::vector<Case> cases = {
      {"at the start", {}, "_* _ _"},
      {"two presses", {2, 0}, "c a _*"},
      {"an undo empties the second, which blinks", {2, 0, UNDO}, "c _* _"},
      {"undo back to the start", {2, UNDO}, "_* _ _"},
      {"a reset with the middle blinking", {2, RESET}, "_* _ _"},
      {"a successful attempt: nothing blinks after its last symbol", {2, 0, 1}, "c a b"},
  };
  for (const auto& c : cases) {
    // The cases share one panel, so each begins by clearing what the last one typed. The case that
    // opens the lock stands at the end, and the others stop short of a third press.
    panel->keypad->Reset();
    Press(c.keys);
    EXPECT_EQ(Row(), c.row) << c.name;
  }
  EXPECT_TRUE(model->GetFlag(Flags::DoorOpened));
}

TEST_F(KeypadRow, AWrongAttemptShakesTheFrozenRowThenStartsOver) {
  auto* row = Headless::Find(std::string(PANEL) + "Keypad/Display");
  const float home = row->Rect().AnchoredPosition().x;
  Press({1, 1, 0});
  EXPECT_EQ(Row(), "b b a");
  EXPECT_TRUE(SceneController::IsFreezing());
  EXPECT_LT(FirstMove(*row, home), 0) << "shaken toward the left";
  // Uses the stage's own tap because the fixture's helper would fail the test if the tap were
  // refused. Only the count matters here: it must stay at 3.
  stage.Tap(std::string(PANEL) + "Keypad/Key2");
  EXPECT_EQ(panel->keypad->InputCount(), 3) << "no typing during the shake";
  // Runs past the end of the shake. Nothing in the test resets the checker, so the count of 0
  // below comes from the display.
  stage.RunFor(0.5);
  EXPECT_FALSE(SceneController::IsFreezing());
  EXPECT_FLOAT_EQ(row->Rect().AnchoredPosition().x, home);
  EXPECT_EQ(Row(), "_* _ _");
  EXPECT_EQ(panel->keypad->InputCount(), 0);
  Press({2, 0, 1});
  EXPECT_TRUE(model->GetFlag(Flags::DoorOpened)) << "the next attempt starts clean";
}

TEST_F(KeypadRow, TheCursorBlinksOnceASecondAndGoesOnAfterTheLockIsShownAgain) {
  auto* cursor = Headless::Find(std::string(PANEL) + "Keypad/Display/Code0")->GetComponent<Engine::Text>();
  panel->keypad->Reset();  // the blink starts over from here
  stage.RunFor(0.25);
  // The blink has a half second on and a half second off. The samples fall at 0.25 s and 0.75 s,
  // in the middle of each half, well away from the switch.
  EXPECT_FLOAT_EQ(cursor->Alpha(), 1);
  stage.RunFor(0.5);
  EXPECT_FLOAT_EQ(cursor->Alpha(), 0);
  // An empty name closes the input window. The lock then stays hidden for several periods of the
  // blink.
  model->ShowInputView("");
  stage.RunFor(3);
  model->ShowInputView(TestRoom::PANEL_LOCK);
  stage.RunFor(0.6);
  EXPECT_EQ(Row(), "_* _ _");
  // Where in its period the blink resumes is left open, so the test compares two samples half a
  // period apart, which must differ.
  const float before = cursor->Alpha();
  stage.RunFor(0.5);
  EXPECT_NE(cursor->Alpha(), before) << "still blinking";
}

TEST(CountDisplay, ShowsThatSomethingWasEnteredButNotWhat) {
  // This test does not use the fixture, so it resets the engine itself, here and again at the end.
  Engine::ResetAll();
  auto model = TestRoom::NewModel(false);
  Engine::SceneObject lock("Lock");
  auto* checker = lock.AddComponent<SerialInputChecker>();
  checker->Init({1, 1, 1}, Flags::DoorOpened, *model);
  Engine::SceneObject* row = lock.AddChild("Row");
  auto* field = row->AddComponent<InputCountField>();
  // The units are named with the prefix that Init is given below, and they have both sprites
  // before it runs, so the first drawing can already use them.
  for (int i = 0; i < 3; ++i) {
    Engine::SceneObject* unit = row->AddChild("Dot" + std::to_string(i));
    unit->AddComponent<Engine::Image>();
    auto* symbol = unit->AddComponent<InputCountSymbol>();
    symbol->blankSprite = "blank";
    symbol->inputSprite = "filled";
  }
  field->Init("Dot", *checker);
  // Lists the sprites in unit order, each followed by a space, which is why the expected strings
  // end in one.
  auto sprites = [&] {
    std::string shown;
    for (auto* unit : field->GetAllUnit<InputCountSymbol>())
      shown += unit->Object()->GetComponent<Engine::Image>()->Sprite() + " ";
    return shown;
  };
  EXPECT_EQ(sprites(), "blank blank blank ");
  // A 0 is the wrong symbol for this key and still shows as filled, so the row does not give away
  // whether a press was right.
  checker->Input(0);
  EXPECT_EQ(sprites(), "filled blank blank ");
  checker->Input(1);
  EXPECT_EQ(sprites(), "filled filled blank ");
  // The position taken back shows as empty again (it is the cursor, which this row does not draw).
  checker->Undo();
  EXPECT_EQ(sprites(), "filled blank blank ");
  checker->Reset();
  EXPECT_EQ(sprites(), "blank blank blank ");
  // Three units have the indexes 0 to 2; the one past the end gives null.
  EXPECT_EQ(field->GetUnit<InputCountSymbol>(3), nullptr);
  Engine::ResetAll();
}

}  // namespace
