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

// Why a store file gave no contents: it is not there, what it holds is not a store (it may be set
// aside), or it could not be read at all (no permission, a failing disk: it may hold a sound game).
enum class Unread { Missing, Damaged, Unreadable };

// Reads and checks a store file. Answers the contents, or nothing with `problem` and `why` set.
// Never blocks on a FIFO or a device put in its place.
std::optional<Contents> ReadStore(const std::string& path, std::string& problem, Unread& why);

// The text of a store file holding `c`.
std::string Serialise(const Contents& c);

}  // namespace Engine::Store
