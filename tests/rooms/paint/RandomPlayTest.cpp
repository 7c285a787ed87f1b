// Seeded random play of the whole game by the real executable: taps anywhere, drags, the back key and
// waits, from the title screen and from each step of the walkthrough (--warp). No
// run may crash, hang or log an error, and under the sanitizers none may report anything, leaks
// included. A failing seed's script is kept in the test's folder (KEEP_TEST_FILES=1); copied to
// data/random-play/ with its options on the first line (`# options: --warp 3`), it is replayed by
// every run after.
// KARV_RANDOM_ACTIONS sets the number of actions (a short set by default; the full run is 100000),
// KARV_RANDOM_SEED the first seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/TempDir.h"
#include "tests/rooms/paint/GamePlay.h"

namespace {

namespace fs = std::filesystem;

constexpr int ACTIONS_PER_RUN = 1000;
constexpr int WIDTH = 720, HEIGHT = 1280;
constexpr double RUN_SECONDS_LIMIT = 300;  // far beyond any run; longer is a hang

int FromEnvironment(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

// One seed's actions as driver commands.
std::vector<std::string> RandomScript(unsigned seed, int actions) {
  std::mt19937 random(seed);
  auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  auto point = [&] { return std::to_string(uniform(0, WIDTH - 1)) + " " + std::to_string(uniform(0, HEIGHT - 1)); };
  std::vector<std::string> script = {"wait 1"};
  for (int i = 0; i < actions; ++i) {
    const int kind = uniform(0, 99);
    if (kind < 55) {
      script.push_back("tapxy " + point());
    } else if (kind < 70) {
      script.push_back("press " + point());
      for (int m = uniform(1, 6); m > 0; --m) script.push_back("move " + point());
      script.push_back("release " + point());
    } else if (kind < 80) {
      script.push_back("key back");
    } else {
      script.push_back("wait " + std::to_string(uniform(1, 15) / 10.0).substr(0, 3));
    }
  }
  return script;
}

// How a run starts: the title screen, or a step of the walkthrough. (The end screen is reached by
// play: started on its own it lacks the managers the title screen makes.)
std::vector<std::string> StartOf(unsigned seed, int lastStep) {
  if (seed % 3 == 0 || lastStep == 0) return {};
  return {"--warp", std::to_string(1 + static_cast<int>(seed / 3 % static_cast<unsigned>(lastStep)))};
}

class RandomPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    // Links open nothing: the opener the game starts is a stand-in that says yes.
    fs::create_directories(dir / "bin");
    std::ofstream(dir / "bin" / "xdg-open") << "#!/bin/sh\nexit 0\n";
    fs::permissions(dir / "bin" / "xdg-open", fs::perms::owner_all);
  }

  // Plays `script` with the start options on a fresh saved game; when the game ends before the
  // script does (its quit dialog said yes), the rest is played on a restart, from the title screen.
  // Answers the commands played. A failure names `what` and keeps the script.
  int Play(const std::vector<std::string>& script, const std::vector<std::string>& start, const std::string& what) {
    fs::remove_all(dir / "data");
    std::vector<std::string> left = script, options = start;
    int played = 0;
    for (int restart = 0; !left.empty() && restart < 100; ++restart) {
      const int answered = PlayOnce(left, options, what + (restart ? "-restart" + std::to_string(restart) : ""));
      if (answered <= 0) break;
      played += answered;
      left.erase(left.begin(), left.begin() + std::min<long>(answered, static_cast<long>(left.size())));
      options.clear();
    }
    return played;
  }

  int PlayOnce(const std::vector<std::string>& script, const std::vector<std::string>& start, const std::string& what) {
    const fs::path data = dir / "data";
    const fs::path file = dir / (what + ".txt");
    {
      std::ofstream out(file);
      out << "# options:";
      for (const auto& o : start) out << " " << o;
      out << "\n";
      for (const auto& line : script) out << line << "\n";
    }
    std::vector<std::string> argv = {PAINT_ESCAPE_EXE, "--headless",   "--assets",    GAME_ASSETS_DIR, "--data-dir",
                                     data.string(),    "--stats-host", "127.0.0.1:1", "--script",      file.string()};
    argv.insert(argv.end(), start.begin(), start.end());
    std::vector<std::string> environment = PaintTest::GameEnvironment();
    environment.push_back("PATH=" + (dir / "bin").string());
    environment.push_back("ASAN_OPTIONS=detect_leaks=1:abort_on_error=0");
    environment.push_back("UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1");
    TalkingProcess game(argv, environment);
    const ProcessResult r = game.Finish(RUN_SECONDS_LIMIT, true);
    ++runs;
    // 0, or 1 when a tap found nothing to take it; a quit from the game's own dialog ends it early.
    bool sound = r.exitCode == 0 || r.exitCode == 1;
    std::string found;
    for (const std::string& line : Lines(r.errors)) {
      if (line.rfind("[error]", 0) == 0 || line.find("Sanitizer") != std::string::npos ||
          line.find("runtime error:") != std::string::npos) {
        found += line + "\n";
        sound = false;
      }
    }
    if (!sound) {
      failed = true;
      ADD_FAILURE() << what << " (exit " << r.exitCode << (r.exitCode == -2 ? ", hung" : "") << "): script " << file
                    << "\n"
                    << found << (found.empty() ? r.errors.substr(0, 4000) : "");
      keep = true;
      return -1;
    }
    return PaintTest::AnswerCount(r.output);
  }

  ~RandomPlay() override {
    if (keep) std::cerr << "the failing scripts are in " << dir.Path() << " with KEEP_TEST_FILES=1\n";
  }

  Engine::TempDir dir{"karv-paint-random"};
  int runs = 0;
  bool failed = false, keep = false;
};

TEST_F(RandomPlay, TheWholeGameTakesSeededRandomInputWithoutAFault) {
  const int actions = FromEnvironment("KARV_RANDOM_ACTIONS", 1200);
  const unsigned first = static_cast<unsigned>(FromEnvironment("KARV_RANDOM_SEED", 1));
  const int lastStep = PaintTest::LoadWalkthrough().LastStep();
  int left = actions, played = 0;
  for (unsigned seed = first; left > 0; ++seed) {
    const int count = std::min(left, ACTIONS_PER_RUN / (actions > 10 * ACTIONS_PER_RUN ? 1 : 4));
    left -= count;
    const auto start = StartOf(seed, lastStep);
    std::string what = "seed-" + std::to_string(seed);
    for (const auto& o : start) what += (o[0] == '-' ? "_" : "") + o.substr(o.find_first_not_of('-'));
    played += Play(RandomScript(seed, count), start, what);
  }
  std::cout << "random play: " << actions << " actions (" << played << " driver commands) in " << runs
            << " runs from seed " << first << (failed ? ", with failures" : ", nothing found") << "\n";
}

// The scripts of seeds that once failed, each with the options it starts with.
TEST_F(RandomPlay, KeptRegressionScriptsStillPass) {
  const fs::path folder = fs::path(PROJECT_SOURCE_TREE) / "tests/rooms/paint/data/random-play";
  std::error_code missing;
  for (const auto& entry : fs::directory_iterator(folder, missing)) {
    if (entry.path().extension() != ".txt") continue;
    std::ifstream in(entry.path());
    std::string first;
    std::getline(in, first);
    std::vector<std::string> start, script;
    if (first.rfind("# options:", 0) == 0) {
      std::istringstream words(first.substr(10));
      for (std::string w; words >> w;) start.push_back(w);
    }
    for (std::string line; std::getline(in, line);) script.push_back(line);
    Play(script, start, "kept-" + entry.path().stem().string());
  }
}

}  // namespace
