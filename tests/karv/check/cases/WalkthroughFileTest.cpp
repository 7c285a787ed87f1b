// A room's walkthrough file: its commands by step, and the markers that must count up from 1.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "karv/check/Walkthrough.h"

namespace {

std::vector<std::string> Texts(const std::vector<Karv::Walkthrough::Command>& commands) {
  std::vector<std::string> texts;
  for (const auto& c : commands) texts.push_back(c.text);
  return texts;
}

TEST(Walkthrough, CommandsThroughAStepStopAtTheNextMarker) {
  std::istringstream in(
      "# a new game\nwait 1\ntap New\n\n# step 1\ntap Canvas/Stage/Tutorial/Close\n  # indented note\n"
      "# step 2\r\ntap Door\nwait 0.5\n");
  Karv::Walkthrough w;
  std::string error;
  ASSERT_TRUE(w.Parse(in, "w.txt", error)) << error;
  EXPECT_EQ(w.LastStep(), 2);
  // Step 0 is what stands before the first marker. "# a new game" and the indented note are plain
  // comments and don't end a step.
  EXPECT_EQ(Texts(w.CommandsThrough(0)), (std::vector<std::string>{"wait 1", "tap New"}));
  EXPECT_EQ(Texts(w.CommandsThrough(1)),
            (std::vector<std::string>{"wait 1", "tap New", "tap Canvas/Stage/Tutorial/Close"}));
  EXPECT_EQ(w.CommandsThrough(2).size(), w.Commands().size());
  EXPECT_EQ(w.Commands()[3].line, 9);
  EXPECT_EQ(w.Commands()[3].step, 2);
}

TEST(Walkthrough, StepsOutOfOrderAreRefusedWithTheirLine) {
  // The number must be exactly the next one, with nothing after it: "# step 2 and 3" is refused
  // although 2 is due. A repeated step is refused like a skipped one.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"# step 2\n", "w.txt:1: \"# step 2\": the next step is 1"},
      {"# step 1\ntap A\n# step 1\n", "w.txt:3: \"# step 1\": the next step is 2"},
      {"# step 1\n# step three\n", "w.txt:2: \"# step three\": the next step is 2"},
      {"# step 1\n# step 2 and 3\n", "w.txt:2: \"# step 2 and 3\": the next step is 2"},
  };
  for (const auto& [text, expected] : cases) {
    std::istringstream in(text);
    Karv::Walkthrough w;
    std::string error;
    EXPECT_FALSE(w.Parse(in, "w.txt", error)) << text;
    EXPECT_EQ(error, expected);
  }
  Karv::Walkthrough missing;
  std::string error;
  // An unreadable file fails with its path alone, as there is no line to name.
  EXPECT_FALSE(missing.Load("/nonexistent/karv/walkthrough.txt", error));
  EXPECT_EQ(error, "cannot read the walkthrough /nonexistent/karv/walkthrough.txt");
}

}  // namespace
