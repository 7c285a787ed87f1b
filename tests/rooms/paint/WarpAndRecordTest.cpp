// The makers' and testers' tools of the real game: --warp STEP continues the room as the walkthrough
// leaves it after that step, and --record writes a play that replays to the same saved game.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/StoreContents.h"
#include "engine/testing/TempDir.h"
#include "tests/rooms/paint/GamePlay.h"

namespace {

namespace fs = std::filesystem;
using PaintTest::PlayGame;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Engine::Store::Contents StoreOf(const fs::path& dataDir) {
  std::string problem;
  Engine::Store::Unread why{};
  auto contents = Engine::Store::ReadStore((dataDir / "paint_escape" / "prefs.json").string(), problem, why);
  EXPECT_TRUE(contents.has_value()) << problem;
  return contents.value_or(Engine::Store::Contents{});
}

class Tools : public ::testing::Test {
 protected:
  Engine::TempDir dir{"karv-paint-tools"};
  Karv::Walkthrough walkthrough = PaintTest::LoadWalkthrough();
};

// The room's state at each step's end, from one play of the whole walkthrough, against a warp there:
// the first step, one in the middle and the last.
TEST_F(Tools, WarpContinuesTheRoomAsTheWalkthroughLeavesItAfterThatStep) {
  const int last = walkthrough.LastStep();
  ASSERT_GE(last, 1);
  std::vector<std::string> played = PaintTest::CommandsThrough(walkthrough, 0);
  for (int step = 1; step <= last; ++step) {
    const auto through = PaintTest::CommandsThrough(walkthrough, step);
    const auto before = PaintTest::CommandsThrough(walkthrough, step - 1);
    played.insert(played.end(), through.begin() + static_cast<long>(before.size()), through.end());
    played.push_back("state");
  }
  const ProcessResult whole = PlayGame(dir / "whole", dir / "whole.txt", played);
  ASSERT_EQ(whole.exitCode, 0) << whole.output << whole.errors;
  const auto states = PaintTest::StateAnswers(whole.output);
  // The last step may walk out of the door: no room is played after it.
  const int inRoom = static_cast<int>(states.size());
  ASSERT_TRUE(inRoom == last || inRoom == last - 1) << whole.output;

  for (int step : {1, (inRoom + 1) / 2, inRoom}) {
    const fs::path data = dir / ("warp" + std::to_string(step));
    const ProcessResult warp = PlayGame(data, dir / "warp.txt", {"wait 1", "state"}, {"--warp", std::to_string(step)});
    ASSERT_EQ(warp.exitCode, 0) << "--warp " << step << "\n" << warp.output << warp.errors;
    const auto answers = PaintTest::StateAnswers(warp.output);
    ASSERT_EQ(answers.size(), 1u) << "--warp " << step << ": the room is not being played\n" << warp.output;
    EXPECT_EQ(PaintTest::RoomState(answers[0]), PaintTest::RoomState(states[static_cast<size_t>(step - 1)]))
        << "--warp " << step;
    // The warped game is the saved game of the folder named, and a later start continues it.
    EXPECT_EQ(StoreOf(data).ints.count("First"), 1u) << "--warp " << step;
  }
}

// A warp past the escape starts where any start after it does: the title, Continue disabled, the
// store of a finished game.
TEST_F(Tools, WarpPastTheEscapeStartsAtTheTitleOfAFinishedGame) {
  const int last = walkthrough.LastStep();
  std::vector<std::string> played = PaintTest::CommandsThrough(walkthrough, last);
  played.push_back("state");
  const ProcessResult whole = PlayGame(dir / "whole", dir / "whole.txt", played);
  ASSERT_EQ(whole.exitCode, 0) << whole.errors;
  if (!PaintTest::StateAnswers(whole.output).empty()) GTEST_SKIP() << "the walkthrough does not reach the escape yet";
  const fs::path data = dir / "warp";
  const ProcessResult warp = PlayGame(data, dir / "warp.txt", {"wait 1", "state", "fields Canvas/Stage/Continue"},
                                      {"--warp", std::to_string(last)});
  ASSERT_EQ(warp.exitCode, 0) << warp.errors;
  const auto answers = PaintTest::Answers(warp.output);
  ASSERT_EQ(answers.size(), 3u) << warp.output;
  EXPECT_TRUE(answers[1].empty()) << "a room is played after the escape\n" << warp.output;
  EXPECT_NE(warp.output.find("Button enabled=true interactable=\"false\""), std::string::npos) << warp.output;
  EXPECT_EQ(StoreOf(data).ints.at("completed_at_least_once"), 1);
  EXPECT_EQ(StoreOf(data).ints.at("First"), 0);
}

// The walkthrough is an English player's (a Japanese one is shown no consent box to tap); a
// Japanese player's warp still plays it, and the room then speaks Japanese.
TEST_F(Tools, AJapanesePlayerWarpsToo) {
  const std::vector<std::string> argv = {PAINT_ESCAPE_EXE, "--headless",
                                         "--assets",       GAME_ASSETS_DIR,
                                         "--data-dir",     (dir / "ja").string(),
                                         "--script",       (dir / "ja.txt").string(),
                                         "--warp",         "2"};
  std::ofstream(dir / "ja.txt") << "wait 1\nstate\ntap Canvas/Stage/RoomView/Door/DoorRect\nwait 0.3\ntree\n";
  std::vector<std::string> environment = PaintTest::GameEnvironment();
  std::erase(environment, std::string("LANGUAGE=en"));
  environment.insert(environment.end(), {"LANGUAGE=ja", "LANG=ja_JP.UTF-8"});
  const ProcessResult r = RunProcess(argv, environment);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  const auto answers = PaintTest::Answers(r.output);
  ASSERT_EQ(answers.size(), 5u) << r.output;
  const auto flags = PaintTest::RoomState(answers[1]);
  EXPECT_NE(std::find(flags.begin(), flags.end(), "flag GetItemPalette"), flags.end()) << r.output;
  bool japanese = false;
  for (const std::string& line : answers[4]) japanese = japanese || line.find("\xe3") != std::string::npos;
  EXPECT_TRUE(japanese) << "no Japanese text on the door's face\n" << r.output;
}

TEST_F(Tools, WarpOutsideTheStepsIsAClearErrorAndTouchesNoSavedGame) {
  for (int step : {walkthrough.LastStep() + 1, 0}) {
    const ProcessResult r = PlayGame(dir / "data", dir / "s.txt", {"state"}, {"--warp", std::to_string(step)});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.errors.find("--warp " + std::to_string(step) + ": the walkthrough (" + GAME_ASSETS_DIR +
                            "/walkthrough.txt) plays steps 1 to " + std::to_string(walkthrough.LastStep())),
              std::string::npos)
        << r.errors;
    EXPECT_FALSE(fs::exists(dir / "data" / "paint_escape" / "prefs.json"));
  }
}

// The walkthrough played through the input path with a recorder on, a back key (the quit dialog,
// kept) and a wait at the end; the recording played on a fresh folder leaves the same saved game.
TEST_F(Tools, ARecordedPlayReplaysToTheSameSavedGame) {
  // Up to the door: the last step may walk out of it, and the end screen keeps no room's state.
  std::vector<std::string> commands = PaintTest::CommandsThrough(walkthrough, std::max(1, walkthrough.LastStep() - 1));
  commands.insert(commands.end(), {"key back", "wait 0.5", "key back", "wait 1.5", "state"});
  const ProcessResult played =
      PlayGame(dir / "played", dir / "play.txt", commands, {"--record", (dir / "recorded.txt").string()});
  ASSERT_EQ(played.exitCode, 0) << played.output << played.errors;
  const std::string recording = ReadFile(dir / "recorded.txt");
  for (const char* kind : {"\npress ", "\nrelease ", "\nkey back\n", "\nwait "})
    EXPECT_NE(recording.find(kind), std::string::npos) << kind << " missing from\n" << recording;
  bool drags = false;
  for (const auto& c : walkthrough.Commands()) drags = drags || c.text.rfind("move ", 0) == 0;
  if (drags) {
    EXPECT_NE(recording.find("\nmove "), std::string::npos) << "the walkthrough's drags";
  }
  EXPECT_NE(recording.find("--size 720x1280"), std::string::npos) << recording;

  std::vector<std::string> replay = {recording, "state"};
  const ProcessResult replayed = PlayGame(dir / "replayed", dir / "replay.txt", replay);
  ASSERT_EQ(replayed.exitCode, 0) << replayed.output << replayed.errors;
  const auto before = PaintTest::StateAnswers(played.output), after = PaintTest::StateAnswers(replayed.output);
  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.back(), before.back());
  const Engine::Store::Contents a = StoreOf(dir / "played"), b = StoreOf(dir / "replayed");
  EXPECT_EQ(a.ints, b.ints);
  EXPECT_EQ(a.strings, b.strings);
  EXPECT_GT(a.ints.size(), 10u);
}

}  // namespace
