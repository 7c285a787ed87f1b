// What a lock's checker says to tap for a code (the explorer plays every lock by it): tapped through
// the real input path from wherever the lock stands, its key opens the lock and its refused code
// does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "karv/inputs/InputChecker.h"
#include "karv/inputs/NumberUpDownChecker.h"
#include "karv/inputs/SerialInputChecker.h"
#include "karv/inputs/StateInputChecker.h"
#include "karv/state/RoomModel.h"
#include "tests/karv/inputs/PanelLockFixture.h"
#include "tests/karv/testroom/TestRoom.h"

using TestRoom::Flags;

namespace {

struct Lock {
  const char* name;
  Karv::InputChecker* checker;
  Flags flag;
  const char* scramble;  // a control tapped first, so that the taps start from another state
};

struct TapsToEnter : PanelLock {
  void Enter(const std::vector<Engine::SceneObject*>& taps) {
    for (Engine::SceneObject* object : taps) {
      ASSERT_NE(object, nullptr);
      ASSERT_TRUE(stage.Tap(object->Path())) << object->Path() << ": " << stage.Error();
    }
    stage.RunFor(1);
  }
};

TEST_F(TapsToEnter, TheKeyOpensEachKindOfLockAndTheRefusedCodeDoesNot) {
  const Lock locks[] = {
      {"tiles", panel->tiles, Flags::DoorUnlocked, "Tiles/Tile1"},
      {"wheels", panel->wheels, Flags::LampMade, "Wheels/Unit0/NumberDownButton"},
      {"keypad", panel->keypad, Flags::DoorOpened, "Keypad/Key1"},
  };
  for (const Lock& lock : locks) {
    SCOPED_TRACE(lock.name);
    Karv::InputChecker* checker = lock.checker;
    ASSERT_NE(checker, nullptr);
    const std::vector<int> refused = checker->RefusedCode();
    ASSERT_EQ(refused.size(), checker->Key().size());
    EXPECT_NE(refused, checker->Key());
    Tap(lock.scramble);
    const auto refusedTaps = checker->TapsToEnter(refused);
    ASSERT_FALSE(refusedTaps.empty());
    Enter(refusedTaps);
    EXPECT_FALSE(model->GetFlag(lock.flag));
    const auto taps = checker->TapsToEnter(checker->Key());
    ASSERT_FALSE(taps.empty());
    Enter(taps);
    EXPECT_TRUE(model->GetFlag(lock.flag));
  }
}

// A content that wires a button itself names it; the first name of a symbol stays.
TEST_F(TapsToEnter, AButtonTheContentWiresItselfIsNamed) {
  Engine::SceneObject* key0 = Engine::Headless::Find(std::string(PANEL) + "Keypad/Key0");
  Engine::SceneObject* undo = Engine::Headless::Find(std::string(PANEL) + "Keypad/Undo");
  ASSERT_TRUE(key0 && undo);
  EXPECT_TRUE(panel->keypad->TapsToEnter({7}).empty());
  panel->keypad->NameButton(7, undo);
  panel->keypad->NameButton(0, undo);
  EXPECT_EQ(panel->keypad->TapsToEnter({7, 0}), (std::vector<Engine::SceneObject*>{undo, key0}));
}

TEST_F(TapsToEnter, ACodeTheControlsCannotShowHasNoTaps) {
  // A tile of three states cannot show a fourth; a keypad has no key for symbol 7.
  EXPECT_TRUE(panel->tiles->TapsToEnter({1, 2, 9}).empty());
  EXPECT_TRUE(panel->tiles->TapsToEnter({1, 2}).empty());
  EXPECT_TRUE(panel->keypad->TapsToEnter({2, 7, 1}).empty());
}

}  // namespace
