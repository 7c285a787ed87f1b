#include "engine/prefs/Preferences.h"
#include "engine/core/Reset.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A store of a few hundred keys is a few kilobytes; anything near these limits was not written by
// us, and refusing it early keeps a hostile file from eating memory or the stack.
constexpr std::uintmax_t MAX_FILE_BYTES = 16u * 1024u * 1024u;
constexpr std::size_t MAX_ENTRIES = 100000;
constexpr int MAX_NESTING = 16;

struct Contents {
  std::map<std::string, int> ints;
  std::map<std::string, std::string> strings;
};

struct State {
  Contents values;
  std::string path;        // "" in memory
  bool storeSound = false; // the file at `path` holds a sound generation (so it may become the backup)
  bool dirty = false;
  bool writable = false;
  bool failureLogged = false;
  int saveCount = 0;
  int writeCount = 0;
};

State& S() {
  static State state;
  return state;
}

std::string ErrnoText(int err) { return std::strerror(err); }

// Replaces every byte sequence that is not UTF-8 with U+FFFD; answers whether anything changed.
bool SanitiseUtf8(std::string& text) {
  std::string out;
  bool changed = false;
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto cont = [&](std::size_t k) { return k < n && (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80; };
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t len = 0;
    if (c < 0x80) {
      len = 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
      len = cont(i + 1) ? 2 : 0;
    } else if (c >= 0xE0 && c <= 0xEF) {
      if (cont(i + 1) && cont(i + 2)) {
        const unsigned char c1 = static_cast<unsigned char>(text[i + 1]);
        const bool overlong = c == 0xE0 && c1 < 0xA0;
        const bool surrogate = c == 0xED && c1 >= 0xA0;
        len = (overlong || surrogate) ? 0 : 3;
      }
    } else if (c >= 0xF0 && c <= 0xF4) {
      if (cont(i + 1) && cont(i + 2) && cont(i + 3)) {
        const unsigned char c1 = static_cast<unsigned char>(text[i + 1]);
        const bool overlong = c == 0xF0 && c1 < 0x90;
        const bool tooBig = c == 0xF4 && c1 >= 0x90;
        len = (overlong || tooBig) ? 0 : 4;
      }
    }
    if (len == 0) {
      out += "\xEF\xBF\xBD";
      changed = true;
      ++i;
    } else {
      out.append(text, i, len);
      i += len;
    }
  }
  if (changed) text = std::move(out);
  return changed;
}

bool IsUtf8(const std::string& text) {
  for (unsigned char c : text) {
    if (c >= 0x80) {
      std::string copy = text;
      return !SanitiseUtf8(copy);
    }
  }
  return true;
}

// The key as stored: keys that are not UTF-8 are stored with their invalid bytes replaced, and are
// found under the same replacement.
const std::string& StoredKey(const std::string& key, std::string& storage) {
  if (IsUtf8(key)) return key;
  storage = key;
  SanitiseUtf8(storage);
  return storage;
}

std::string Checked(const std::string& text, const char* what) {
  std::string copy = text;
  if (SanitiseUtf8(copy)) {
    Log::Warning(std::string("Preferences: a ") + what + " that is not UTF-8 was stored with its invalid bytes replaced");
  }
  return copy;
}

// Whether the JSON text nests deeper than a store ever does (checked before parsing, so that a
// hostile file cannot make the parser or the destructor recurse without end).
bool NestsTooDeeply(const std::string& text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > MAX_NESTING) return true;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return false;
}

// Reads and checks a store file. Answers the contents, or nothing with `problem` set; `missing` tells
// a file that does not exist from one that is damaged.
std::optional<Contents> ReadStore(const std::string& path, std::string& problem, bool& missing) {
  missing = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) {
      missing = true;
      return std::nullopt;
    }
    problem = "it cannot be read: " + ErrnoText(errno);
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
  while (got < text.size()) {
    const ssize_t r = ::read(fd, text.data() + got, text.size() - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  ::close(fd);
  if (got != text.size()) {
    problem = "it could not be read whole";
    return std::nullopt;
  }
  if (NestsTooDeeply(text)) {
    problem = "it nests too deeply";
    return std::nullopt;
  }
  Json doc;
  try {
    doc = Json::parse(text);  // nlohmann's message names the line and column
  } catch (const Json::exception& e) {
    problem = e.what();
    return std::nullopt;
  }
  if (!doc.is_object()) {
    problem = "its top level is not an object";
    return std::nullopt;
  }
  Contents out;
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
      const bool inRange = integral && (value.is_number_unsigned()
                                            ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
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
      if (out.ints.count(key) != 0) {
        problem = "\"" + key + "\" is both an integer and a text";
        return std::nullopt;
      }
      out.strings[key] = value.get<std::string>();
    }
  }
  return out;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm {};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Moves a damaged file out of the way under a name of its own, so that nothing of it is lost and the
// next save does not overwrite it. Answers the new name ("" when it could not be moved).
std::string SetAside(const std::string& path) {
  const std::string base = path + ".damaged-" + UtcStamp();
  std::string target = base;
  std::error_code ec;
  for (int i = 1; fs::exists(target, ec) && i < 1000; ++i) target = base + "-" + std::to_string(i);
  if (::rename(path.c_str(), target.c_str()) != 0) return "";
  return target;
}

void Damaged(const std::string& path, const std::string& problem) {
  if (!fs::exists(path)) {
    Log::Error("Preferences file " + path + " is damaged: " + problem);
    return;
  }
  const std::string aside = SetAside(path);
  if (aside.empty()) {
    Log::Error("Preferences file " + path + " is damaged: " + problem + " (it could not be set aside: " +
               ErrnoText(errno) + ")");
  } else {
    Log::Error("Preferences file " + path + " is damaged: " + problem + "; it was kept as " + aside);
  }
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += static_cast<std::size_t>(w);
  }
  return true;
}

bool SyncFolder(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

std::string FolderOf(const std::string& path) {
  const std::string dir = fs::path(path).parent_path().string();
  return dir.empty() ? "." : dir;
}

void AppendJsonString(std::string& out, const std::string& text) {
  static const char HEX[] = "0123456789abcdef";
  out += '"';
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += HEX[c >> 4];
          out += HEX[c & 0xF];
        } else {
          out += ch;  // texts are kept as UTF-8, which JSON carries as it is
        }
    }
  }
  out += '"';
}

// Written by hand rather than through a JSON document: Save() runs after every change of the game,
// and this is several times faster. The maps are sorted, so the file is too.
std::string Serialise(const Contents& c) {
  std::string out;
  out.reserve(64 + (c.ints.size() + c.strings.size()) * 40);
  out += "{\n\"version\": 1,\n\"ints\": {";
  bool first = true;
  for (const auto& [key, value] : c.ints) {
    out += first ? "\n\t" : ",\n\t";
    first = false;
    AppendJsonString(out, key);
    out += ": ";
    out += std::to_string(value);
  }
  out += first ? "},\n\"strings\": {" : "\n},\n\"strings\": {";
  first = true;
  for (const auto& [key, value] : c.strings) {
    out += first ? "\n\t" : ",\n\t";
    first = false;
    AppendJsonString(out, key);
    out += ": ";
    AppendJsonString(out, value);
  }
  out += first ? "}\n}\n" : "\n}\n}\n";
  return out;
}

// The save itself. Order: the new generation is written to a temporary file and flushed; then the
// current file (when sound) becomes the backup; then the temporary file takes the store's name; then
// the folder is flushed. At every instant a sound store or a sound backup exists, and Open() falls
// back to the backup when the store is missing.
bool WriteStore(State& s, std::string& error) {
  const std::string tmp = s.path + ".tmp";
  const std::string text = Serialise(s.values);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot create " + tmp + ": " + ErrnoText(errno);
    return false;
  }
  if (!WriteAll(fd, text) || ::fdatasync(fd) != 0) {
    error = "cannot write " + tmp + ": " + ErrnoText(errno);
    ::close(fd);
    ::unlink(tmp.c_str());
    return false;
  }
  ::close(fd);
  const std::string backup = s.path + ".bak";
  if (s.storeSound && ::rename(s.path.c_str(), backup.c_str()) != 0 && errno != ENOENT) {
    error = "cannot keep the backup " + backup + ": " + ErrnoText(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), s.path.c_str()) != 0) {
    error = "cannot replace " + s.path + ": " + ErrnoText(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  s.storeSound = true;
  if (!SyncFolder(FolderOf(s.path))) {
    error = "cannot flush the folder of " + s.path + ": " + ErrnoText(errno);
    return false;
  }
  return true;
}

void ResetCounters(State& s) {
  s.saveCount = 0;
  s.writeCount = 0;
  s.failureLogged = false;
}

}  // namespace

int Preferences::GetInt(const std::string& key, int fallback) {
  const auto& ints = S().values.ints;
  std::string storage;
  auto it = ints.find(StoredKey(key, storage));
  return it == ints.end() ? fallback : it->second;
}

void Preferences::SetInt(const std::string& key, int value) {
  State& s = S();
  const std::string k = Checked(key, "key");
  auto it = s.values.ints.find(k);
  if (it != s.values.ints.end() && it->second == value) return;
  s.values.strings.erase(k);
  s.values.ints[k] = value;
  s.dirty = true;
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) {
  const auto& strings = S().values.strings;
  std::string storage;
  auto it = strings.find(StoredKey(key, storage));
  return it == strings.end() ? fallback : it->second;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
  State& s = S();
  const std::string k = Checked(key, "key");
  std::string v = Checked(value, "text");
  auto it = s.values.strings.find(k);
  if (it != s.values.strings.end() && it->second == v) return;
  s.values.ints.erase(k);
  s.values.strings[k] = std::move(v);
  s.dirty = true;
}

bool Preferences::HasKey(const std::string& key) { return HasInt(key) || HasString(key); }
bool Preferences::HasInt(const std::string& key) {
  std::string storage;
  return S().values.ints.count(StoredKey(key, storage)) != 0;
}

bool Preferences::HasString(const std::string& key) {
  std::string storage;
  return S().values.strings.count(StoredKey(key, storage)) != 0;
}

void Preferences::DeleteKey(const std::string& key) {
  State& s = S();
  std::string storage;
  const std::string& k = StoredKey(key, storage);
  if (s.values.ints.erase(k) + s.values.strings.erase(k) > 0) s.dirty = true;
}

void Preferences::DeleteAll() {
  State& s = S();
  if (s.values.ints.empty() && s.values.strings.empty()) return;
  s.values = Contents{};
  s.dirty = true;
}

std::vector<std::string> Preferences::Keys() {
  const State& s = S();
  std::vector<std::string> keys;
  keys.reserve(s.values.ints.size() + s.values.strings.size());
  // Both maps are sorted and disjoint: merge them.
  auto a = s.values.ints.begin();
  auto b = s.values.strings.begin();
  while (a != s.values.ints.end() || b != s.values.strings.end()) {
    if (b == s.values.strings.end() || (a != s.values.ints.end() && a->first < b->first)) {
      keys.push_back((a++)->first);
    } else {
      keys.push_back((b++)->first);
    }
  }
  return keys;
}

void Preferences::Save() {
  State& s = S();
  ++s.saveCount;
  if (s.path.empty() || !s.dirty) return;
  std::string error;
  bool ok = WriteStore(s, error);
  if (!ok && !fs::exists(FolderOf(s.path))) {
    // The folder went away while we ran: make it again once.
    std::error_code ec;
    fs::create_directories(FolderOf(s.path), ec);
    if (!ec) ok = WriteStore(s, error);
  }
  if (ok) {
    ++s.writeCount;
    s.dirty = false;
    if (!s.writable) Log::Info("Preferences are saved to " + s.path + " again");
    s.writable = true;
    s.failureLogged = false;
    return;
  }
  s.writable = false;
  if (!s.failureLogged) {
    Log::Error("Preferences could not be saved: " + error + "; play goes on in memory");
    s.failureLogged = true;
  }
}

void Preferences::Open(const std::string& path) {
  State& s = S();
  s.values = Contents{};
  s.path = path;
  s.storeSound = false;
  s.dirty = false;
  s.writable = false;
  ResetCounters(s);
  if (path.empty()) return;

  const std::string dir = FolderOf(path);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir, ec)) {
    Log::Error("Preferences folder " + dir + " cannot be created (" + (ec ? ec.message() : "not a folder") +
               "); play goes on in memory");
    s.failureLogged = true;
    return;
  }
  s.writable = ::access(dir.c_str(), W_OK) == 0;
  if (!s.writable) {
    Log::Error("Preferences folder " + dir + " is not writable; play goes on in memory");
    s.failureLogged = true;
  }

  std::string problem;
  bool missing = false;
  if (auto store = ReadStore(path, problem, missing)) {
    s.values = std::move(*store);
    s.storeSound = true;
    return;
  }
  if (!missing) Damaged(path, problem);

  const std::string backup = BackupPath();
  bool backupMissing = false;
  std::string backupProblem;
  if (auto store = ReadStore(backup, backupProblem, backupMissing)) {
    s.values = std::move(*store);
    // The store file is gone or set aside: write the recovered values back at the next save.
    s.dirty = true;
    if (missing) {
      Log::Warning("Preferences file " + path + " is missing; its backup " + backup + " was loaded");
    } else {
      Log::Warning("Preferences backup " + backup + " was loaded");
    }
    return;
  }
  if (!backupMissing) Damaged(backup, backupProblem);
  if (!missing || !backupMissing) Log::Warning("Preferences start empty");
}

std::string Preferences::DefaultPath(const std::string& gameId, const std::string& dataDir) {
  // The id names one folder: it must not climb out of the data directory.
  std::string id = gameId;
  for (char& c : id) {
    if (c == '/' || c == '\\' || c == '\0') c = '_';
  }
  if (id.empty() || id == "." || id == "..") id = "game";
  std::string base = dataDir;
  if (base.empty()) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
      base = xdg;
    } else {
      const char* home = std::getenv("HOME");
      std::string homeDir = home != nullptr ? home : "";
      if (homeDir.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) homeDir = pw->pw_dir;
      }
      if (homeDir.empty()) {
        Log::Error("No home folder for the preferences of " + id + "; play goes on in memory");
        return "";
      }
      base = homeDir + "/.local/share";
    }
  }
  return (fs::path(base) / id / "prefs.json").string();
}

void Preferences::OpenInMemory() { Open(""); }

std::string Preferences::Path() { return S().path; }

std::string Preferences::BackupPath() {
  const State& s = S();
  return s.path.empty() ? "" : s.path + ".bak";
}

bool Preferences::IsPersistent() {
  const State& s = S();
  return !s.path.empty() && s.writable;
}

int Preferences::SaveCount() { return S().saveCount; }
int Preferences::WriteCount() { return S().writeCount; }

}  // namespace Engine

namespace {
// Whatever links this module is reset with it (Engine::ResetAll).
const Engine::ResetRegistration resetPreferences(Engine::ResetStage::Services, "preferences", [] { Engine::Preferences::OpenInMemory(); });
}  // namespace
