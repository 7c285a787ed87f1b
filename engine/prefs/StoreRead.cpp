/*
 * Turns a store file into checked contents, or into a phrase saying why not. ReadStore opens the
 * path, makes sure of a regular file of bounded size, reads it whole and passes the text to
 * ParseStore, which measures the nesting, parses the JSON and copies out the integers, then the
 * texts. The first check that fails ends the work, so a caller gets the whole store or nothing,
 * not the entries read so far.
 */
#include "engine/prefs/StoreContents.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/JsonRead.h"

namespace Engine::Store {

namespace {

using Json = nlohmann::json;

// A store of a few hundred keys is a few kilobytes; anything near these limits was not written by
// us, and refusing it early keeps a hostile file from eating memory or the stack.
constexpr std::uintmax_t MAX_FILE_BYTES = 16u * 1024u * 1024u;
constexpr std::size_t MAX_ENTRIES = 100000;
constexpr int MAX_NESTING = 16;

// Whether the JSON text nests deeper than a store ever does (checked before parsing, so that a
// hostile file cannot make the parser or the destructor recurse without end).
bool NestsTooDeeply(const std::string& text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // The character after a backslash is skipped, so in "a\"[" the escaped quote does not end
        // the string and the bracket is not counted.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      // Sixteen levels pass and the seventeenth opening is refused; Serialise writes two.
      if (++depth > MAX_NESTING) return true;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return false;
}

}  // namespace

std::optional<Contents> ReadStore(const std::string& path, std::string& problem, Unread& why) {
  // Stands for the failures below that set no other kind, ParseStore's among them; on success it
  // means nothing.
  why = Unread::Damaged;
  // Without blocking: a FIFO in the store's place would otherwise wait for a writer for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    why = errno == ENOENT ? Unread::Missing : Unread::Unreadable;
    problem = std::string("it cannot be read: ") + std::strerror(errno);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    problem = "it is not a regular file";
    return std::nullopt;
  }
  if (static_cast<std::uintmax_t>(st.st_size) > MAX_FILE_BYTES) {
    ::close(fd);
    problem = "it is too large (" + std::to_string(st.st_size) + " bytes)";
    return std::nullopt;
  }
  std::string text;
  text.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  // Kept aside, since close() may change errno before the message is made.
  int readError = 0;
  // read() may give fewer bytes than asked, so the loop goes on from `got`; an interrupted call is
  // tried again, and a file cut short since fstat() ends the loop with a zero.
  while (got < text.size()) {
    const ssize_t r = ::read(fd, text.data() + got, text.size() - got);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) readError = errno;
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  ::close(fd);
  if (readError != 0) {
    why = Unread::Unreadable;
    problem = std::string("it cannot be read: ") + std::strerror(readError);
    return std::nullopt;
  }
  if (got != text.size()) {
    problem = "it could not be read whole";
    return std::nullopt;
  }
  return ParseStore(text, problem);
}

std::optional<Contents> ParseStore(const std::string& text, std::string& problem) {
  if (NestsTooDeeply(text)) {
    problem = "it nests too deeply";
    return std::nullopt;
  }
  Json doc;
  int line = 0;
  std::string error;
  if (!ReadJson(text, doc, line, error)) {
    problem = "line " + std::to_string(line) + ": " + error;
    return std::nullopt;
  }
  if (!doc.is_object()) {
    problem = "its top level is not an object";
    return std::nullopt;
  }
  Contents out;
  // Counted over both sections together: 60000 integers and 40001 texts are refused. An absent
  // section counts as empty.
  std::size_t entries = 0;
  if (auto it = doc.find("ints"); it != doc.end()) {
    if (!it->is_object()) {
      problem = "\"ints\" is not an object";
      return std::nullopt;
    }
    for (auto& [key, value] : it->items()) {
      if (++entries > MAX_ENTRIES) {
        problem = "it has too many entries";
        return std::nullopt;
      }
      const bool integral = value.is_number_integer();
      // The parser holds non-negative numbers as unsigned, and they are compared as such:
      // 18446744073709551615 taken as signed would be -1 and pass. 3000000000 fails here, and 1.0
      // fails already as not integral.
      const bool inRange =
          integral &&
          (value.is_number_unsigned() ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                                      : (value.get<std::int64_t>() >= INT_MIN && value.get<std::int64_t>() <= INT_MAX));
      if (!inRange) {
        problem = "the value of \"" + key + "\" is not a 32-bit integer";
        return std::nullopt;
      }
      out.ints[key] = static_cast<int>(value.get<std::int64_t>());
    }
  }
  if (auto it = doc.find("strings"); it != doc.end()) {
    if (!it->is_object()) {
      problem = "\"strings\" is not an object";
      return std::nullopt;
    }
    for (auto& [key, value] : it->items()) {
      if (++entries > MAX_ENTRIES) {
        problem = "it has too many entries";
        return std::nullopt;
      }
      if (!value.is_string()) {
        problem = "the value of \"" + key + "\" is not a text";
        return std::nullopt;
      }
      // Works because the integers were read first; it keeps the rule of one kind per key.
      if (out.ints.count(key) != 0) {
        problem = "\"" + key + "\" is both an integer and a text";
        return std::nullopt;
      }
      out.strings[key] = value.get<std::string>();
    }
  }
  return out;
}

}  // namespace Engine::Store
