// The walkthrough played by the real game and killed (SIGKILL) at random instants, each run started
// afresh and then continued from the title screen: every saved game loads without complaint, no
// command the game had answered is lost, and the room resumes in a state the walkthrough passes
// through (after one of its commands, or between two frames of one of its waits).
// KARV_KILLS sets the number of kills (a few by default; the full run is 1000), KARV_KILL_SEED the
// seed of the instants.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/TempDir.h"
#include "tests/rooms/paint/GamePlay.h"

namespace {

namespace fs = std::filesystem;
using RoomState = std::vector<std::string>;

int FromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

const std::vector<std::string> CONTINUE = {"wait 1",   "tap Canvas/Stage/PolicyBox/Window/AcceptButton",
                                           "wait 0.5", "tap Canvas/Stage/Continue",
                                           "wait 3",   "state"};

// The room's state after every command of the walkthrough, and between the frames of its waits.
struct Reference {
  std::vector<RoomState> states;        // in the order they came
  std::vector<size_t> firstOf, lastOf;  // per command: its states (the last: the state once it is done)
};

Reference PlayReference(const fs::path& dir, const std::vector<std::string>& commands) {
  std::vector<std::string> script;
  std::vector<int> owner;  // per `state` of the script: the command it follows
  for (size_t i = 0; i < commands.size(); ++i) {
    const std::string& c = commands[i];
    int frames = 1;
    if (c.rfind("wait ", 0) == 0) frames = std::max(1, static_cast<int>(std::ceil(std::atof(c.c_str() + 5) * 60)));
    for (int f = 0; f < frames; ++f) {
      script.push_back(frames > 1 ? "wait 0.001" : c);
      script.push_back("state");
      owner.push_back(static_cast<int>(i));
    }
  }
  const ProcessResult r = PaintTest::PlayGame(dir / "reference", dir / "reference.txt", script);
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  const auto answers = PaintTest::Answers(r.output);
  Reference ref;
  ref.firstOf.assign(commands.size(), 0);
  ref.lastOf.assign(commands.size(), 0);
  for (size_t k = 0; k < owner.size() && 2 * k + 1 < answers.size(); ++k) {
    const size_t i = static_cast<size_t>(owner[k]);
    if (k == 0 || owner[k - 1] != owner[k]) ref.firstOf[i] = ref.states.size();
    ref.lastOf[i] = ref.states.size();
    ref.states.push_back(PaintTest::RoomState(answers[2 * k + 1]));
  }
  EXPECT_EQ(answers.size(), script.size()) << "the reference play stopped early";
  return ref;
}

std::string Joined(const RoomState& state) {
  std::string text;
  for (const auto& line : state) text += "\n  " + line;
  return text.empty() ? "\n  (no room)" : text;
}

TEST(Kills, EverySavedGameLoadsAndResumesWhereTheWalkthroughWas) {
  const int kills = FromEnvironment("KARV_KILLS", 12);
  const unsigned seed = static_cast<unsigned>(FromEnvironment("KARV_KILL_SEED", 24));
  Engine::TempDir dir("karv-paint-kills");
  const Karv::Walkthrough walkthrough = PaintTest::LoadWalkthrough();
  const std::vector<std::string> commands = PaintTest::CommandsThrough(walkthrough, walkthrough.LastStep());
  const Reference ref = PlayReference(dir.Path(), commands);
  ASSERT_FALSE(ref.states.empty());

  // A run's length, to spread the instants over it (and a little after the start).
  const auto startGame = [&](const fs::path& data) {
    return std::make_unique<TalkingProcess>(
        std::vector<std::string>{PAINT_ESCAPE_EXE, "--headless", "--assets", GAME_ASSETS_DIR, "--data-dir",
                                 data.string(), "--drive"},
        PaintTest::GameEnvironment());
  };
  double runSeconds = 0;
  {
    auto game = startGame(dir / "timing");
    const auto start = std::chrono::steady_clock::now();
    for (const auto& c : commands) game->Send(c);
    game->Send("quit");
    const ProcessResult r = game->Finish(120);
    runSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(PaintTest::AnswerCount(r.output), static_cast<int>(commands.size()) + 1) << r.errors;
  }

  RoomState fresh;
  for (const RoomState& s : ref.states)
    if (fresh.empty()) fresh = s;
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> instant(0, runSeconds);
  int resumedInRoom = 0, answeredTotal = 0;
  for (int kill = 0; kill < kills; ++kill) {
    const fs::path data = dir / ("run" + std::to_string(kill % 4));
    fs::remove_all(data);
    const double after = instant(random);
    int answered = 0;
    {
      auto game = startGame(data);
      for (const auto& c : commands) game->Send(c);
      std::this_thread::sleep_for(std::chrono::duration<double>(after));
      game->Signal(SIGKILL);
      const ProcessResult r = game->Finish(10);
      answered = std::min(PaintTest::AnswerCount(r.output), static_cast<int>(commands.size()));
    }
    answeredTotal += answered;
    const ProcessResult resumed = PaintTest::PlayGame(data, dir / "continue.txt", CONTINUE);
    const std::string where = "kill " + std::to_string(kill) + " (seed " + std::to_string(seed) + ", " +
                              std::to_string(after) + " s in, " + std::to_string(answered) + " commands answered)";
    // 1: a tap found nothing to take it (no consent box once it was accepted, no Continue before a game).
    ASSERT_TRUE(resumed.exitCode == 0 || resumed.exitCode == 1) << where << "\n" << resumed.output << resumed.errors;
    for (const std::string& line : Lines(resumed.errors))
      EXPECT_EQ(line.find("Preferences"), std::string::npos) << where << ": " << line;
    const auto answers = PaintTest::Answers(resumed.output);
    ASSERT_EQ(answers.size(), CONTINUE.size()) << where;
    const RoomState state = PaintTest::RoomState(answers.back());
    if (!state.empty()) ++resumedInRoom;

    // Between the state once the last answered command was done and the one once the next is.
    const size_t from = answered == 0 ? 0 : ref.lastOf[static_cast<size_t>(answered - 1)];
    const size_t to = answered >= static_cast<int>(commands.size()) ? ref.states.size() - 1
                                                                    : ref.lastOf[static_cast<size_t>(answered)];
    bool known = answered == 0 && state.empty();
    // A new game killed before anything of it was kept is no saved game: the title then offers none,
    // and a new game is that same fresh room.
    for (size_t k = from; k <= to && !known; ++k)
      known = ref.states[k] == state || (state.empty() && ref.states[k] == fresh);
    if (!known) {
      bool elsewhere = false;
      for (const RoomState& s : ref.states) elsewhere = elsewhere || s == state;
      ADD_FAILURE() << where << ": the room resumed in a state "
                    << (elsewhere ? "of another point of the walkthrough (a lost or early step)"
                                  : "the walkthrough never passes through")
                    << ":" << Joined(state) << "\nonce command " << answered
                    << " was answered it was:" << Joined(ref.states[from]);
    }
  }
  std::cout << "kills: " << kills << " (seed " << seed << "), " << answeredTotal << " commands answered before them, "
            << resumedInRoom << " continued in the room, " << ref.states.size() << " walkthrough states known\n";
}

}  // namespace
