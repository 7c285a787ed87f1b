// The real program, run as a child: its answer to the command line, and how it ends. Every clean end
// keeps what the player did, the consent included, which is stored without a flush of its own.
#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/prefs/Preferences.h"
#include "engine/testing/TempDir.h"
#include "karv/settings/PrefsManager.h"
#include "tests/scenarios/Process.h"

namespace {

const std::string LSAN = std::string("LSAN_OPTIONS=suppressions=") + LSAN_SUPPRESSIONS + ":print_suppressions=0";
// Long enough to end no other way than by the test: a run that gets this far answers an error.
constexpr double HANG_SECONDS = 30;

std::vector<std::string> Game(const Engine::TempDir& data, std::vector<std::string> extra) {
  std::vector<std::string> args = {PAINT_ESCAPE_EXE,     "--headless", "--data-dir",
                                   data.Path().string(), "--assets",   GAME_ASSETS_DIR};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

int StoredInt(const Engine::TempDir& data, const std::string& key) {
  Engine::Preferences::Open(Engine::Preferences::DefaultPath("paint_escape", data.Path().string()));
  const int value = Engine::Preferences::GetInt(key, -1);
  Engine::Preferences::OpenInMemory();
  return value;
}

}  // namespace

// Asked for, the usage is the answer: on standard output, status 0. A wrong option is an error.
TEST(Program, HelpIsPrintedOnStandardOutputAndAnUnknownOptionOnStandardError) {
  for (const char* help : {"--help", "-h"}) {
    const ProcessResult r = RunProcess({PAINT_ESCAPE_EXE, help}, {LSAN});
    EXPECT_EQ(r.exitCode, 0) << help;
    EXPECT_EQ(r.output.rfind("usage: paint_escape", 0), 0u) << help << ": " << r.output;
    EXPECT_EQ(r.errors, "") << help;
  }
  const ProcessResult r = RunProcess({PAINT_ESCAPE_EXE, "--frobnicate"}, {LSAN});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.output, "");
  EXPECT_EQ(r.errors.rfind("paint_escape: unknown option --frobnicate\nusage: paint_escape", 0), 0u) << r.errors;
}

// An English first start: the title asks for consent, the player accepts, and the program is ended at
// once, by the driver's quit or by a signal while it waits for a command or plays a long script.
TEST(Program, EveryCleanEndSavesTheStoreFirst) {
  // The box shows on the title's first frame and fades in for 0.2 s.
  const std::vector<std::string> accept = {"wait 0.5", "tap Canvas/Stage/PolicyBox/Window/AcceptButton"};
  struct Case {
    const char* how;
    bool script;
    int signal;  // 0: the driver's quit
  } cases[] = {
      {"quit command", false, 0},
      {"SIGTERM while waiting for a command", false, SIGTERM},
      {"SIGINT while waiting for a command", false, SIGINT},
      {"SIGTERM during a script", true, SIGTERM},
      {"SIGINT during a script", true, SIGINT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Engine::TempDir data("karv-app-end");
    std::vector<std::string> extra;
    if (c.script) {
      std::ofstream script(data / "script.txt");
      for (const std::string& line : accept) script << line << "\n";
      for (double waited = 0; waited < HANG_SECONDS * 60; waited += 3600) script << "wait 3600\n";
      script << "tree Canvas/Stage/NoSuchObject\n";
      extra = {"--script", (data / "script.txt").string()};
    }
    TalkingProcess game(Game(data, extra), {"LANGUAGE=en", LSAN});
    ASSERT_TRUE(game.Started()) << game.Finish(0).errors;
    if (!c.script) {
      for (const std::string& line : accept) ASSERT_TRUE(game.Send(line));
    }
    const std::vector<std::string> answers = game.ReadLines(2, HANG_SECONDS);
    ASSERT_EQ(answers, (std::vector<std::string>{"ok", "ok Canvas/Stage/PolicyBox/Window/AcceptButton"}))
        << game.Finish(0).errors;

    if (c.signal) {
      game.Signal(c.signal);
    } else {
      ASSERT_TRUE(game.Send("quit"));
    }
    // Its standard input stays open: the end must come from the quit, not from the input's end.
    const ProcessResult r = game.Finish(HANG_SECONDS, true);
    EXPECT_EQ(r.exitCode, 0) << r.output << r.errors;
    EXPECT_EQ(r.output.find("error"), std::string::npos) << "nothing ran after the quit:\n" << r.output;
    EXPECT_EQ(StoredInt(data, Karv::PrefsManager::POLICY_ACCEPTED_KEY), 1) << "the next start would ask again";
  }
}
