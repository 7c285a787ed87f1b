// The three checking styles driven directly: position-wise rows, the sliding window, and counted
// attempts with undo, reset and the events a display follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Reset.h"
#include "engine/core/SceneObject.h"
#include "karv/inputs/InputChecker.h"
#include "karv/inputs/SequenceInputChecker.h"
#include "karv/inputs/SerialInputChecker.h"
#include "karv/inputs/StateInputButton.h"
#include "tests/karv/testroom/TestRoom.h"

using namespace Karv;
using TestRoom::Flags;

namespace {

// Drives the lock checkers by direct calls, with no scene and no taps. A test adds one checker to
// the fixture's lock object, ties it to the DoorUnlocked flag of the fixture's model with Init,
// feeds it values or presses, then reads back the row, the count and the flag. Tests that loop
// over cases call SetUp again so that neither a component nor a set flag carries over. The serial
// tests also log the checker's events in order, since a display is driven by that order. The last
// two tests leave locks aside and cover a button that steps an observable number.
constexpr int B = InputChecker::BLANK;
// Undo, written in a row of presses.
constexpr int UNDO = -100;
// Reset, written in a row of presses.
constexpr int RESET = -200;

// SetUp is public here because the table tests call it themselves, on top of the call the test
// framework makes.
struct CheckerFixture : ::testing::Test {
  void SetUp() override {
    Engine::ResetAll();
    // On a repeated call the old lock goes while the old model still exists, so a checker is
    // destroyed before the model it was given.
    lock = std::make_unique<Engine::SceneObject>("Lock");
    model = TestRoom::NewModel(false);
  }
  bool Unlocked() const { return model->GetFlag(Flags::DoorUnlocked); }

  // A fresh lock object for every case of a table.
  std::unique_ptr<Engine::SceneObject> lock;
  std::unique_ptr<RoomModel> model;
};

TEST_F(CheckerFixture, PositionWiseRowChecksOnChangeOnlyWhenAskedTo) {
  struct Case {
    bool checkOnChange;
    bool unlockedAfterLastChange;
  };
  // Both cases make the same three changes. With checkOnChange the last change opens the lock by
  // itself; without it the row is right but the flag waits for Check.
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SetUp();
    auto* checker = lock->AddComponent<InputChecker>();
    checker->Init({2, 1, 1}, Flags::DoorUnlocked, *model, nullptr, c.checkOnChange);
    EXPECT_EQ(checker->Values(), (std::vector<int>{0, 0, 0}));
    // Positions 0 and 2 are set first, leaving the row at 2 0 1 against the key 2 1 1, so only the
    // middle one still keeps the lock shut.
    checker->GetStateObservable(0)->SetValue(2);
    checker->GetStateObservable(2)->SetValue(1);
    EXPECT_FALSE(Unlocked()) << "one position still differs";
    checker->GetStateObservable(1)->SetValue(1);
    EXPECT_EQ(Unlocked(), c.unlockedAfterLastChange) << c.checkOnChange;
    EXPECT_TRUE(checker->Check());
    EXPECT_TRUE(Unlocked());
  }
}

TEST_F(CheckerFixture, ConditionGatesTheCheckAndASolvedLockChecksTrueWithoutNotifyingAgain) {
  bool powered = false;
  auto* checker = lock->AddComponent<InputChecker>();
  // The key equals the row of zeros a checker starts with, so the condition alone holds the lock
  // shut. It captures powered by reference, which lets the test switch it on later without another
  // Init.
  checker->Init({0, 0}, Flags::DoorUnlocked, *model, [&powered] { return powered; });
  EXPECT_FALSE(checker->Check());
  EXPECT_FALSE(Unlocked());
  powered = true;
  EXPECT_TRUE(checker->Check());
  int notified = 0;
  // The false asks for no call with the current value. The flag is already set, so such a call
  // would put the counter at 1 before the check is made.
  model->GetFlagObservable(Flags::DoorUnlocked).Subscribe([&notified](const bool&) { ++notified; }, false);
  EXPECT_TRUE(checker->Check());
  EXPECT_EQ(notified, 0) << "setting a set flag changes nothing";
}

TEST_F(CheckerFixture, UnitsOutsideTheRowAreRefused) {
  auto* checker = lock->AddComponent<InputChecker>();
  checker->Init({1, 2}, Flags::DoorUnlocked, *model);
  EXPECT_EQ(checker->KeyCount(), 2);
  // Valid positions run from 0 to KeyCount() - 1. The index just outside either end gives null, so
  // callers have to test the result when an index may be out of range.
  EXPECT_EQ(checker->GetStateObservable(-1), nullptr);
  EXPECT_EQ(checker->GetStateObservable(2), nullptr);
  EXPECT_NE(checker->GetStateObservable(1), nullptr);
}

TEST_F(CheckerFixture, SequenceWindowSlidesAndMatchesOnTheLastPresses) {
  struct Case {
    const char* name;
    std::vector<int> presses;
    std::vector<int> window;
    int matchedAt;  // index of the press that answered true, -1 for none
  };
  // The window lists the oldest press first. A press drops the front entry and goes in at the
  // back: with the key 1 2, the presses 2 1 2 give B 2, then 2 1, then 1 2, so the match comes at
  // index 2.
  const std::vector<Case> cases = {
      {"blank at start", {}, {B, B}, -1},
      {"one press", {1}, {B, 1}, -1},
      {"1 1 2 matches at the third", {1, 1, 2}, {1, 2}, 2},
      {"wrong order", {2, 1}, {2, 1}, -1},
      {"a wrong press slides out", {2, 1, 2}, {1, 2}, 2},
  };
  for (const auto& c : cases) {
    SetUp();
    auto* checker = lock->AddComponent<SequenceInputChecker>();
    checker->Init({1, 2}, Flags::DoorUnlocked, *model, nullptr, true);  // check-on-change is forced off
    // Keeps the first press that answered true; a later match would not move it.
    int matchedAt = -1;
    for (std::size_t i = 0; i < c.presses.size(); ++i)
      if (checker->Input(c.presses[i]) && matchedAt < 0) matchedAt = static_cast<int>(i);
    EXPECT_EQ(checker->Values(), c.window) << c.name;
    EXPECT_EQ(matchedAt, c.matchedAt) << c.name;
    EXPECT_EQ(Unlocked(), c.matchedAt >= 0) << c.name;
  }
}

TEST_F(CheckerFixture, SequenceFalseConditionIgnoresOrRecordsThePress) {
  // With the check before the input, a false condition throws the press away and the window stays
  // blank. Otherwise the press is recorded and only the opening is held back. Input answers false
  // either way.
  for (const bool checkBefore : {true, false}) {
    SetUp();
    bool lightOff = false;
    auto* checker = lock->AddComponent<SequenceInputChecker>();
    checker->Init({1, 2}, Flags::DoorUnlocked, *model, [&lightOff] { return lightOff; });
    checker->isCheckBeforeInput = checkBefore;
    EXPECT_FALSE(checker->Input(1));
    EXPECT_FALSE(checker->Input(2));
    EXPECT_FALSE(Unlocked());
    const std::vector<int> window = checkBefore ? std::vector<int>{B, B} : std::vector<int>{1, 2};
    EXPECT_EQ(checker->Values(), window) << checkBefore;
    lightOff = true;
    // No press is made after the condition turns true. The recorded window 1 2 already equals the
    // key and opens now, while the blank one has nothing to match.
    EXPECT_EQ(checker->Check(), !checkBefore) << checkBefore;
  }
}

// The serial checker is used so that Undo and Reset also meet a window of length zero. An empty
// window must not count as equal to an empty key, or the first call would open the lock.
TEST_F(CheckerFixture, SequenceWithAnEmptyKeyIsReportedAndNeverOpens) {
  auto* checker = lock->AddComponent<SerialInputChecker>();
  checker->Init({}, Flags::DoorUnlocked, *model);
  EXPECT_FALSE(checker->Input(0));
  checker->Undo();
  checker->Reset();
  EXPECT_FALSE(Unlocked());
  EXPECT_TRUE(checker->Values().empty());
}

// What a display sees of a serial checker, written as a line per event.
struct EventLog {
  std::vector<std::string> lines;
  // The handlers hold a pointer to this log, so it has to stay where it is for as long as the
  // checker may raise events.
  void Follow(SerialInputChecker& checker) {
    checker.onInput.Connect([this](int count, int input) {
      lines.push_back("input " + std::to_string(count) + " " + std::to_string(input));
    });
    // The count sent is the one before the step back: after 2 0, an undo logs "undo 2" and
    // InputCount() is then 1. The input event instead counts the press it announces, so the first
    // press logs 1.
    checker.onUndo.Connect([this](int count) { lines.push_back("undo " + std::to_string(count)); });
    checker.onReset.Connect([this] { lines.push_back("reset"); });
    checker.onFailed.Connect([this] { lines.push_back("failed"); });
  }
};

// The markers for undo and reset are negative, so they cannot be mistaken for the digits pressed
// in these tests.
void Play(SerialInputChecker& checker, const std::vector<int>& presses) {
  for (const int press : presses) {
    if (press == UNDO) checker.Undo();
    else if (press == RESET) checker.Reset();
    else checker.Input(press);
  }
}

TEST_F(CheckerFixture, SerialAttemptsWalkThrough) {
  struct Case {
    const char* name;
    std::vector<int> presses;
    std::vector<int> window;
    int count;
    bool unlocked;
    std::vector<std::string> events;
  };
  // An undo slides the window the other way: B 2 0 loses its last entry and takes a blank at the
  // front, giving B B 2, so the next 0 restores B 2 0. With nothing entered it changes nothing and
  // raises no event. A failure is raised at the press that brings the count to the key's length
  // without a match.
  const std::vector<Case> cases = {
      {"2 0 0 fails at the third press",
       {2, 0, 0},
       {2, 0, 0},
       3,
       false,
       {"input 1 2", "input 2 0", "input 3 0", "failed"}},
      {"the display's reset after a failure",
       {2, 0, 0, RESET},
       {0, 0, B},
       0,
       false,
       {"input 1 2", "input 2 0", "input 3 0", "failed", "reset"}},
      {"2 0 before the undo", {2, 0}, {B, 2, 0}, 2, false, {"input 1 2", "input 2 0"}},
      {"2 0 undo", {2, 0, UNDO}, {B, B, 2}, 1, false, {"input 1 2", "input 2 0", "undo 2"}},
      {"2 0 undo 0", {2, 0, UNDO, 0}, {B, 2, 0}, 2, false, {"input 1 2", "input 2 0", "undo 2", "input 2 0"}},
      {"2 0 undo 0 1 matches",
       {2, 0, UNDO, 0, 1},
       {2, 0, 1},
       3,
       true,
       {"input 1 2", "input 2 0", "undo 2", "input 2 0", "input 3 1"}},
      {"undo with nothing entered", {UNDO}, {B, B, B}, 0, false, {}},
      {"a failed attempt, reset, then the code",
       {1, 1, 1, RESET, 2, 0, 1},
       {2, 0, 1},
       3,
       true,
       {"input 1 1", "input 2 1", "input 3 1", "failed", "reset", "input 1 2", "input 2 0", "input 3 1"}},
      // Nobody resets: the count runs past N, no second failure, and the window keeps sliding.
      {"no display: past the third press",
       {1, 1, 1, 2, 0, 1},
       {2, 0, 1},
       6,
       true,
       {"input 1 1", "input 2 1", "input 3 1", "failed", "input 4 2", "input 5 0", "input 6 1"}},
  };
  for (const auto& c : cases) {
    SetUp();
    auto* checker = lock->AddComponent<SerialInputChecker>();
    checker->Init({2, 0, 1}, Flags::DoorUnlocked, *model);
    EventLog log;
    // Connected before the first press, since the log holds only what is raised from here on.
    log.Follow(*checker);
    Play(*checker, c.presses);
    EXPECT_EQ(checker->Values(), c.window) << c.name;
    EXPECT_EQ(checker->InputCount(), c.count) << c.name;
    EXPECT_EQ(Unlocked(), c.unlocked) << c.name;
    EXPECT_EQ(log.lines, c.events) << c.name;
  }
}

TEST_F(CheckerFixture, SerialInputEventComesBeforeThePressIsRecorded) {
  auto* checker = lock->AddComponent<SerialInputChecker>();
  checker->Init({2, 0}, Flags::DoorUnlocked, *model);
  std::vector<int> seen;
  // The window is copied while the event is being raised and still shows two blanks. A listener
  // therefore has to take the new symbol from the event's arguments and not from Values().
  checker->onInput.Connect([&](int, int) { seen = checker->Values(); });
  checker->Input(2);
  EXPECT_EQ(seen, (std::vector<int>{B, B}));
}

// Counts the calls to the hook that the checker makes when an attempt succeeds, to show that a
// blocked attempt does not reach it.
struct Unlocking : SerialInputChecker {
  int unlockedCalls = 0;
  void Unlocked() override { ++unlockedCalls; }
};

TEST_F(CheckerFixture, SerialFalseConditionStillCountsAndFailsTheAttempt) {
  bool on = false;
  auto* checker = lock->AddComponent<Unlocking>();
  checker->Init({2, 0, 1}, Flags::DoorUnlocked, *model, [&on] { return on; });
  int failed = 0;
  checker->onFailed.Connect([&failed] { ++failed; });
  // The right code is typed while the condition is false: the presses are counted and recorded,
  // but the third ends the attempt as a failure and not as a match.
  Play(*checker, {2, 0, 1});
  EXPECT_EQ(checker->InputCount(), 3);
  EXPECT_EQ(checker->Values(), (std::vector<int>{2, 0, 1})) << "the presses are recorded";
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(Unlocked());
  EXPECT_EQ(checker->unlockedCalls, 0);
  on = true;
  // The reset puts the count back to 0, so 2 0 1 is a new attempt of three presses. It matches,
  // which is why failed stays at 1.
  Play(*checker, {RESET, 2, 0, 1});
  EXPECT_TRUE(Unlocked());
  EXPECT_EQ(checker->unlockedCalls, 1);
  EXPECT_EQ(failed, 1);
}

}  // namespace

namespace {

TEST(StateButton, NextWrapsAtTheStateCountAndCountsUpWithout) {
  struct Case {
    int stateCount;
    int steps;
    int state;
  };
  // A state count of 0 means no wrapping, so five steps reach 5. With three states, four steps go
  // 1, 2, 0, 1. A single state wraps back to 0 at each step.
  for (const Case c : {Case{0, 5, 5}, Case{3, 3, 0}, Case{3, 4, 1}, Case{1, 2, 0}}) {
    Engine::SceneObject object("Button");
    auto* button = object.AddComponent<StateInputButton>();
    Observable<int> unit(0);
    button->Init(unit, c.stateCount);
    for (int i = 0; i < c.steps; ++i) button->Next();
    EXPECT_EQ(unit.GetValue(), c.state) << c.stateCount << " states, " << c.steps << " steps";
  }
}

TEST(StateButton, SettersChainAndTheSubscriptionEndsWithTheButton) {
  // Declared outside the inner block so that it outlives the button. A subscription left behind
  // would keep a callback into a destroyed component.
  Observable<int> unit(0);
  {
    Engine::SceneObject object("Button");
    auto* button = object.AddComponent<StateInputButton>();
    button->Init(unit);
    // The setters return the button itself, which is what lets them be chained.
    EXPECT_EQ(button->SetStateCount(4)->SetClickSound("Tick")->StateCount(), 4);
    EXPECT_EQ(button->ClickSound(), "Tick");
    EXPECT_EQ(unit.SubscriberCount(), 1u);
  }
  EXPECT_EQ(unit.SubscriberCount(), 0u);
}

}  // namespace
