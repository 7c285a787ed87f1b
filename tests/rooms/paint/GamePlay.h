// Plays the real game (paint_escape) headless as a child process, for the tests that need whole
// runs of it: warps, recordings, kills.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "karv/check/Walkthrough.h"
#include "tests/scenarios/Process.h"

namespace PaintTest {

// The room's walkthrough (rooms/paint/walkthrough.txt); a test fails on a file it cannot read.
Karv::Walkthrough LoadWalkthrough();
// Its commands through `step`, as text.
std::vector<std::string> CommandsThrough(const Karv::Walkthrough& walkthrough, int step);

// Writes `commands` to `script` and plays it: paint_escape --headless --assets ... --data-dir
// `dataDir` --script `script`, with `extra` options, in English.
ProcessResult PlayGame(const std::filesystem::path& dataDir, const std::filesystem::path& script,
                       const std::vector<std::string>& commands, const std::vector<std::string>& extra = {});

// Every answer of a driver's output (one per command), as the data lines that came before its own.
std::vector<std::vector<std::string>> Answers(const std::string& output);
// How many commands a driver's output answers.
int AnswerCount(const std::string& output);
// The data lines of every `state` answer in a driver's output, one entry per answer.
std::vector<std::vector<std::string>> StateAnswers(const std::string& output);
// The room's part of a `state` answer: its flags, items and custom states (not the face or the
// open view, which the room does not keep).
std::vector<std::string> RoomState(const std::vector<std::string>& stateLines);

// The environment every run of the game gets: the leak checker's suppressions, English.
std::vector<std::string> GameEnvironment();

}  // namespace PaintTest
