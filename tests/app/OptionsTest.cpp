/*
 * Checks the command line parser: Parse hands ParseOptions a list of arguments, and the tests look
 * at the options filled in or at the refusal and its message. Most refusals are compared word for
 * word, so rewording a message in the parser means changing it here too. The tables of refused
 * lines use new AppOptions for each case, so nothing set by one reaches the next. The last test
 * reads the usage text instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

namespace {

// The list is taken by value because argv needs writable strings. They die when this returns, so
// the tests also rely on AppOptions keeping copies of its own.
bool Parse(std::vector<std::string> args, AppOptions& options, std::string& problem) {
  // Fills the program name's place, as in main. It must come before the pointers are gathered,
  // since inserting moves the strings.
  args.insert(args.begin(), "paint_escape");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), options, problem);
}

TEST(AppOptions, StatisticsServerAndItsCertificate) {
  AppOptions options;
  std::string problem;
  ASSERT_TRUE(Parse({"--stats-host", "127.0.0.1:8443", "--stats-ca", "/tmp/cert.pem"}, options, problem)) << problem;
  EXPECT_EQ(options.statsHost, "127.0.0.1:8443");
  EXPECT_EQ(options.statsCaFile, "/tmp/cert.pem");
}

// The host goes into the statistics URLs unescaped, so only a host and a port may pass.
TEST(AppOptions, StatsHostTakesOnlyAHostAndAPort) {
  struct Case {
    std::string host;
    bool ok;
  };
  // The ports 0 and 65536 lie just outside the range 1 to 65535. An IPv6 address needs its
  // brackets, which keep its own colons apart from the one before the port; an unclosed bracket or
  // text right after it is refused.
  const std::vector<Case> cases = {
      {"stats.example.com", true},
      {"stats.example.com:443", true},
      {"127.0.0.1:8443", true},
      {"[::1]:8443", true},
      {"[::1]", true},
      {"localhost", true},
      {"", false},
      {"https://stats.example.com", false},
      {"stats.example.com/path", false},
      {"host:", false},
      {"host:0", false},
      {"host:65536", false},
      {"host:80x", false},
      {"ho st", false},
      {"host?id=x", false},
      {"user@host", false},
      {"[::1", false},
      {"[::1]x", false},
      {"-host", false},
      {":8443", false},
  };
  for (const Case& c : cases) {
    AppOptions options;
    std::string problem;
    EXPECT_EQ(Parse({"--stats-host", c.host}, options, problem), c.ok) << c.host;
    if (!c.ok) {
      // Only the option's name is looked for, so the wording of the reason is free to change.
      EXPECT_NE(problem.find("--stats-host"), std::string::npos) << c.host;
    }
  }
}

TEST(AppOptions, StatsOptionsNeedValues) {
  // Each option stands last on its line, with nothing after it to take as its value.
  for (const char* option : {"--stats-host", "--stats-ca"}) {
    AppOptions options;
    std::string problem;
    EXPECT_FALSE(Parse({option}, options, problem));
    EXPECT_EQ(problem, std::string(option) + " needs a value");
  }
}

TEST(AppOptions, TheContentCheckTakesTheAssetsButPlaysNoScript) {
  AppOptions options;
  std::string problem;
  ASSERT_TRUE(Parse({"--check-content", "--assets", "/tmp/assets"}, options, problem)) << problem;
  EXPECT_TRUE(options.checkContent);
  // The mode comes first in one line and last in the other: the conflict must be found in either
  // order. For the script path, too, the answer must be the conflict and not a complaint about the
  // file.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--check-content", "--drive"},
        std::vector<std::string>{"--script", "/nonexistent/karv/script.txt", "--check-content"}}) {
    AppOptions refused;
    EXPECT_FALSE(Parse(args, refused, problem));
    EXPECT_EQ(problem, "--check-content plays nothing: it takes no --script or --drive");
  }
}

TEST(AppOptions, WarpTakesAStepNumberAndStartsTheRoomItself) {
  AppOptions options;
  std::string problem;
  // Step 0 is a valid step, so it must not be taken for a missing or unreadable number.
  ASSERT_TRUE(Parse({"--warp", "0", "--record", "play.txt"}, options, problem)) << problem;
  EXPECT_EQ(options.warpStep, 0);
  EXPECT_EQ(options.recordFile, "play.txt");
  struct Case {
    std::vector<std::string> args;
    std::string problem;
  };
  // The text of a refused number is quoted back as given, so "2a" must not be read as 2. The last
  // two rows give the conflicting options in both orders.
  const std::vector<Case> refused = {
      {{"--warp", "-1"}, "--warp wants the number of a step of the walkthrough, not -1"},
      {{"--warp", "2a"}, "--warp wants the number of a step of the walkthrough, not 2a"},
      {{"--warp", "99999"}, "--warp wants the number of a step of the walkthrough, not 99999"},
      {{"--warp"}, "--warp needs a value"},
      {{"--record", ""}, "--record wants a file to write"},
      {{"--warp", "3", "--scene", "Title"}, "--warp starts the room itself: it takes no --scene"},
      {{"--check-content", "--warp", "3"}, "--check-content plays nothing: it takes no --warp or --record"},
      {{"--record", "x.txt", "--check-content"}, "--check-content plays nothing: it takes no --warp or --record"},
  };
  for (const Case& c : refused) {
    AppOptions out;
    EXPECT_FALSE(Parse(c.args, out, problem)) << c.args[0];
    // The same string serves all the cases, so each refusal must replace the message of the one
    // before, not add to it.
    EXPECT_EQ(problem, c.problem);
  }
}

TEST(AppOptions, TheExplorerRunsHeadlessWithItsJobsAndPlaysNoScript) {
  AppOptions options;
  std::string problem;
  ASSERT_TRUE(Parse({"--explore", "--jobs", "3", "--max-states", "200"}, options, problem)) << problem;
  EXPECT_TRUE(options.explore);
  // No --headless was given: --explore turns it on by itself.
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.jobs, 3);
  EXPECT_EQ(options.maxStates, 200);
  // With --check-content and --explore together, the explorer's message is the one expected, even
  // when --check-content comes first.
  const struct {
    std::vector<std::string> args;
    const char* problem;
  } refused[] = {
      {{"--explore", "--jobs", "-1"}, "--jobs wants a whole number, not -1"},
      {{"--explore", "--max-states", "many"}, "--max-states wants a whole number, not many"},
      {{"--explore", "--jobs"}, "--jobs needs a value"},
      {{"--explore", "--drive"}, "--explore plays the room itself: it takes no --check-content, --script or --drive"},
      {{"--check-content", "--explore"},
       "--explore plays the room itself: it takes no --check-content, --script or --drive"},
      {{"--explore", "--warp", "3"}, "--explore plays the room itself: it takes no --warp or --record"},
  };
  for (const auto& c : refused) {
    AppOptions other;
    EXPECT_FALSE(Parse(c.args, other, problem)) << c.problem;
    EXPECT_EQ(problem, c.problem);
  }
}

// Every room's game has the same command line under its own name.
TEST(AppOptions, TheUsageNamesTheRoomsGame) {
  const std::string usage = Usage("lab_escape");
  // Searching backwards from position 0 can match only there, so this is a test of how the text
  // begins.
  EXPECT_EQ(usage.rfind("usage: lab_escape [--headless]", 0), 0u) << usage;
  // The indent follows the name's length: "usage: lab_escape " is 18 characters, so the continued
  // options start after 18 spaces. A fixed indent would fit one name only.
  EXPECT_NE(usage.find("\n                  [--assets DIR]"), std::string::npos) << "aligned under the options\n"
                                                                                 << usage;
  EXPECT_NE(usage.find("\n       lab_escape --check-content"), std::string::npos) << usage;
  EXPECT_EQ(usage.find("paint"), std::string::npos) << usage;
}

}  // namespace
