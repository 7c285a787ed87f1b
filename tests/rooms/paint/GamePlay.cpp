/*
 * Runs the game as a child process from a script file and turns its printed output into values
 * that tests can compare. Walkthrough commands go into PlayGame, the output text goes through
 * Answers or StateAnswers, and one answer's lines go on to RoomState. The functions share no
 * state, but PlayGame overwrites the script file it is given.
 */
#include "tests/rooms/paint/GamePlay.h"

#include <gtest/gtest.h>

#include <fstream>

namespace PaintTest {

Karv::Walkthrough LoadWalkthrough() {
  Karv::Walkthrough walkthrough;
  std::string error;
  EXPECT_TRUE(walkthrough.Load(PAINT_WALKTHROUGH, error)) << error;
  return walkthrough;
}

std::vector<std::string> CommandsThrough(const Karv::Walkthrough& walkthrough, int step) {
  std::vector<std::string> texts;
  for (const auto& c : walkthrough.CommandsThrough(step)) texts.push_back(c.text);
  return texts;
}

std::vector<std::string> GameEnvironment() {
  return {std::string("LSAN_OPTIONS=suppressions=") + LSAN_SUPPRESSIONS + ":print_suppressions=0", "LANGUAGE=en"};
}

ProcessResult PlayGame(const std::filesystem::path& dataDir, const std::filesystem::path& script,
                       const std::vector<std::string>& commands, const std::vector<std::string>& extra) {
  {
    // The inner block closes the stream, so the whole script is on disk before the child opens it.
    std::ofstream out(script);
    for (const std::string& c : commands) out << c << "\n";
  }
  std::vector<std::string> argv = {PAINT_ESCAPE_EXE, "--headless",     "--assets", GAME_ASSETS_DIR,
                                   "--data-dir",     dataDir.string(), "--script", script.string()};
  argv.insert(argv.end(), extra.begin(), extra.end());
  return RunProcess(argv, GameEnvironment());
}

std::vector<std::vector<std::string>> Answers(const std::string& output) {
  std::vector<std::vector<std::string>> answers;
  std::vector<std::string> data;
  for (const std::string& line : Lines(output)) {
    if (line.rfind(" ", 0) == 0) {
      data.push_back(line.substr(1));
    } else if (line.rfind("ok", 0) == 0 || line.rfind("error", 0) == 0) {
      // Pushed even when empty, so answer i belongs to command i: " flag A", "ok", "ok" gives
      // {{"flag A"}, {}}.
      answers.push_back(data);
      data.clear();
    }
  }
  // Data lines with no ok or error after them, as when the game is killed mid-answer, are dropped.
  return answers;
}

int AnswerCount(const std::string& output) { return static_cast<int>(Answers(output).size()); }

std::vector<std::vector<std::string>> StateAnswers(const std::string& output) {
  // Only `state` prints data here: every run of data lines is one answer's.
  std::vector<std::vector<std::string>> answers;
  std::vector<std::string> data;
  for (const std::string& line : Lines(output)) {
    if (line.rfind(" ", 0) == 0) {
      data.push_back(line.substr(1));
    } else if (line.rfind("ok", 0) == 0 || line.rfind("error", 0) == 0) {
      if (!data.empty()) answers.push_back(data);
      data.clear();
    }
  }
  return answers;
}

std::vector<std::string> RoomState(const std::vector<std::string>& stateLines) {
  std::vector<std::string> room;
  // Lines keep their printed order, so two results compare equal only if that order matches too.
  for (const std::string& line : stateLines)
    if (line.rfind("flag ", 0) == 0 || line.rfind("item ", 0) == 0 || line.rfind("custom ", 0) == 0)
      room.push_back(line);
  return room;
}

}  // namespace PaintTest
