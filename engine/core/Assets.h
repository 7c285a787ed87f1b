// Finds the game's asset folder: set explicitly (the --assets option), else the environment variable
// the game names (SetEnvironmentName), else an
// "assets" folder next to the executable or in one of its parent folders (up to three levels), else
// the source tree the program was built from.
// Never the working directory alone.
#pragma once

#include <string>

namespace Engine {

class Assets {
 public:
  static void SetRoot(const std::string& dir);
  // The environment variable that may name the asset folder ("" for none, the default).
  static void SetEnvironmentName(const std::string& name);
  // The asset folder ("" if none was found; logged once).
  static const std::string& Root();
  // Root() + "/" + relative (a relative path that climbs out with ".." or is absolute, or that leads
  // out of the folder through a symbolic link, is refused: "" is answered and an error logged).
  static std::string Resolve(const std::string& relative);
  // Reads a whole asset file; false (and an error naming the file) when it cannot be read or is not
  // a regular file (a FIFO or a device is refused without waiting on it).
  static bool ReadText(const std::string& relative, std::string& out);
};

}  // namespace Engine
