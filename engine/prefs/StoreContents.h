// What a store holds, and reading and checking a store file.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace Engine::Store {

struct Contents {
  std::map<std::string, int> ints;
  std::map<std::string, std::string> strings;
};

// Checks the text of a store file. Answers the contents, or nothing with `problem` set.
std::optional<Contents> ParseStore(const std::string& text, std::string& problem);

// Reads and checks a store file. Answers the contents, or nothing with `problem` set; `missing` tells
// a file that does not exist from one that is damaged.
std::optional<Contents> ReadStore(const std::string& path, std::string& problem, bool& missing);

// The text of a store file holding `c`.
std::string Serialise(const Contents& c);

}  // namespace Engine::Store
