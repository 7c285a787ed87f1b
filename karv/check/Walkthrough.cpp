/*
 * Turns a walkthrough text into a flat list of driver commands, each tagged with its line number
 * and the step in force when it was read. Load opens the file and hands the stream to Parse, which
 * fills the list that CommandsThrough later filters by step.
 */
#include "karv/check/Walkthrough.h"

#include <cstdlib>
#include <fstream>
#include <istream>

namespace Karv {

namespace {

constexpr const char* STEP_MARKER = "# step ";

// The step number of a marker line, or -1 when the text after the marker is not a number.
int MarkerNumber(const std::string& line) {
  const std::string number = line.substr(std::string(STEP_MARKER).size());
  const size_t end = number.find_first_not_of("0123456789");
  // At most six characters may follow the marker, trailing blanks included, which keeps atoi in
  // range.
  if (number.empty() || end == 0 || number.size() > 6) return -1;
  if (end != std::string::npos && number.find_first_not_of(" \t\r", end) != std::string::npos) return -1;
  return std::atoi(number.c_str());
}

}  // namespace

bool Walkthrough::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read the walkthrough " + path;
    return false;
  }
  return Parse(in, path, error);
}

bool Walkthrough::Parse(std::istream& in, const std::string& name, std::string& error) {
  commands.clear();
  lastStep = 0;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The marker counts only at the start of a line; an indented one is skipped below as a
    // comment.
    if (line.rfind(STEP_MARKER, 0) == 0) {
      const int step = MarkerNumber(line);
      // A malformed marker gives -1, which never equals lastStep + 1, so it fails here like a
      // skipped step.
      if (step != lastStep + 1) {
        error = name + ":" + std::to_string(number) + ": \"" + line + "\": the next step is " +
                std::to_string(lastStep + 1);
        return false;
      }
      lastStep = step;
      continue;
    }
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    commands.push_back({line, number, lastStep});
  }
  return true;
}

std::vector<Walkthrough::Command> Walkthrough::CommandsThrough(int step) const {
  std::vector<Command> through;
  for (const Command& c : commands)
    if (c.step <= step) through.push_back(c);
  return through;
}

}  // namespace Karv
