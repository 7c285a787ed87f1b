// The explorer on whole rooms, through the games' own command line: the test room can be left from
// every state it reaches; the trap room's cabinet, which uses the key up too early, is named as the
// step that loses the way out, and the commands given with it replay to that state in the game; its
// mat's tap, which shows a message the room lacks, is named too, and the count its slot takes below
// zero.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/TempDir.h"
#include "tests/scenarios/Process.h"

namespace {

const std::vector<std::string> ENVIRONMENT = {"SDL_AUDIODRIVER=dummy"};

struct Figures {
  int states = -1, actions = -1, waysOut = -1, trapped = -1;
};

Figures FiguresOf(const std::string& output) {
  static const std::regex line(R"(explored Main: (\d+) states, (\d+) actions, (\d+) ways out, (\d+) trapped states)");
  Figures f;
  std::smatch m;
  if (std::regex_search(output, m, line)) {
    f.states = std::stoi(m[1]);
    f.actions = std::stoi(m[2]);
    f.waysOut = std::stoi(m[3]);
    f.trapped = std::stoi(m[4]);
  }
  return f;
}

// The indented commands that follow the first line starting with `finding`.
std::vector<std::string> ScriptOf(const std::string& output, const std::string& finding) {
  std::istringstream in(output);
  std::vector<std::string> script;
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (inside && line.rfind("    ", 0) == 0) script.push_back(line.substr(4));
    else if (inside) break;
    else inside = line.rfind(finding, 0) == 0;
  }
  return script;
}

TEST(Explorer, EveryStateOfTheTestRoomCanStillEscape) {
  const ProcessResult run = RunProcess({TESTROOM_ESCAPE, "--explore", "--jobs", "4"}, ENVIRONMENT);
  ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;
  const Figures f = FiguresOf(run.output);
  // The lock, the combination and both faces multiply: far more than the handful of steps.
  EXPECT_GT(f.states, 20) << run.output;
  EXPECT_GT(f.actions, f.states);
  EXPECT_GE(f.waysOut, 1);
  EXPECT_EQ(f.trapped, 0);
  EXPECT_NE(run.output.find("every state can still escape"), std::string::npos) << run.output;
  // The same exploration whatever the number of processes.
  const ProcessResult alone = RunProcess({TESTROOM_ESCAPE, "--explore", "--jobs", "1"}, ENVIRONMENT);
  EXPECT_EQ(FiguresOf(alone.output).states, f.states) << alone.output;
  EXPECT_EQ(FiguresOf(alone.output).actions, f.actions) << alone.output;
}

TEST(Explorer, NamesTheStepThatTrapsThePlayerWithCommandsThatReplayToIt) {
  const ProcessResult run = RunProcess({TRAPROOM_ESCAPE, "--explore"}, ENVIRONMENT);
  ASSERT_EQ(run.exitCode, 1) << run.output << run.errors;
  const Figures f = FiguresOf(run.output);
  EXPECT_EQ(f.waysOut, 1) << run.output;  // the key used on the door straight away
  EXPECT_GT(f.trapped, 0);
  const std::string trap =
      "the escape can no longer be reached after tap Canvas/Stage/InventoryBar/ItemBox/ItemSlot0/Key/Button; "
      "tap Canvas/Stage/RoomView/Hall/Cabinet/RoomRect";
  ASSERT_NE(run.output.find(trap), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("the hint for DoorOpened names nothing the player can still do"), std::string::npos);
  EXPECT_NE(run.output.find("tap Canvas/Stage/RoomView/Hall/Mat/RoomRect: logs \"unknown message key: mat.dusty\""),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("an item count below zero: Coin -1"), std::string::npos) << run.output;
  const std::vector<std::string> script = ScriptOf(run.output, trap);
  ASSERT_FALSE(script.empty()) << run.output;

  // A player's run: the consent and a new game on the title screen, then the commands.
  Engine::TempDir dir("karv-explore-trap");
  const std::string file = (dir.Path() / "trap.txt").string();
  {
    std::ofstream out(file);
    out << "wait 1\ntap Canvas/Stage/PolicyBox/Window/AcceptButton\nwait 0.5\ntap Canvas/Stage/New\nwait 3\n";
    for (const auto& line : script) out << line << "\n";
    out << "state\n";
  }
  const ProcessResult play = RunProcess(
      {TRAPROOM_ESCAPE, "--headless", "--script", file, "--data-dir", (dir.Path() / "data").string()}, ENVIRONMENT);
  ASSERT_EQ(play.exitCode, 0) << play.output << play.errors;
  EXPECT_NE(play.output.find(" flag CabinetOpened"), std::string::npos) << play.output;
  EXPECT_EQ(play.output.find(" item Key"), std::string::npos) << play.output;
}

}  // namespace
