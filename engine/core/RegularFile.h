// Reading a whole file that must be a regular one, without waiting on it: a FIFO, a device or a
// folder in a file's place would otherwise stop the game at the open or feed it for ever, and a
// file larger than its reader's limit is refused before any of it is read.
#pragma once

#include <cstdint>
#include <string>

namespace Engine {

struct RegularFile {
  enum class Outcome {
    Read,
    Missing,
    Unreadable,  // the open or a read failed (error says why)
    NotRegular,  // a FIFO, a device, a folder, or a link where links are refused
    TooLarge,
  };
  // Whether a symbolic link in the file's place is followed or refused (as not a regular file).
  enum class Links { Follow, Refuse };

  Outcome outcome = Outcome::Missing;
  std::string text;         // what was read: a file that shrank while read gives what it still held
  std::uintmax_t size = 0;  // what the file's size was when it was opened
  int error = 0;            // errno, for Missing and Unreadable

  bool Read() const { return outcome == Outcome::Read; }
  // Why it was not read: "No such file or directory", "it is not a regular file", "it is too large
  // (N bytes)".
  std::string Problem() const;

  static RegularFile ReadWhole(const std::string& path, std::uintmax_t most, Links links = Links::Follow);
};

}  // namespace Engine
