// A room's walkthrough: the driver commands (README "Driver commands") that solve the room from a
// fresh start, the title screen included, by taps and drags alone. Each step of the solution opens
// with a line "# step N", numbered from 1 in order; the lines before the first step start a new game.
// The build copies a room's walkthrough.txt (beside its CMakeLists.txt) into the assembled asset
// folder, where --warp finds it.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace Karv {

class Walkthrough {
 public:
  // Its name in the room's folder and in the assembled asset folder.
  static constexpr const char* FILE_NAME = "walkthrough.txt";

  struct Command {
    std::string text;  // the driver command, as written
    int line = 0;      // its line in the file, from 1
    int step = 0;      // the step it belongs to (0: before the first)
  };

  // Reads the file; false with the reason (file and line) when it cannot be read or its steps are
  // not numbered 1, 2, 3 ... in order.
  bool Load(const std::string& path, std::string& error);
  bool Parse(std::istream& in, const std::string& name, std::string& error);

  // The number of the last step (0 when the file has none).
  int LastStep() const { return lastStep; }
  // Every command, in order.
  const std::vector<Command>& Commands() const { return commands; }
  // The commands that play the room as it stands once `step` is done (0: a new game, just started):
  // every command before the marker of the step after it.
  std::vector<Command> CommandsThrough(int step) const;

 private:
  std::vector<Command> commands;
  int lastStep = 0;
};

}  // namespace Karv
