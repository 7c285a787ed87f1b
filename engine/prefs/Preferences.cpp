#include "engine/prefs/Preferences.h"
#ifdef __EMSCRIPTEN__
#include "engine/prefs/web/BrowserStorage.h"
#endif
#include "engine/core/Reset.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/prefs/DurableReplace.h"
#include "engine/prefs/StoreContents.h"
#include "engine/prefs/StoreUtf8.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;
using Store::Contents;
using Store::FolderOf;
using Store::IsUtf8;
using Store::ReadStore;
using Store::SanitiseUtf8;

struct State {
  Contents values;
  std::string path;         // "" in memory
  bool storeSound = false;  // the file at `path` holds a sound generation (so it may become the backup)
  bool dirty = false;
  bool writable = false;
  bool failureLogged = false;
  // A generation on disk could not be read (no permission, a failing disk): it may hold a game, so
  // nothing is written over it or beside it while this store is open.
  bool heldBack = false;
  int saveCount = 0;
  int writeCount = 0;
  int batches = 0;           // SaveBatch scopes open
  bool savePending = false;  // Save() was asked for within them
};

State& S() {
  static State state;
  return state;
}

std::string ErrnoText(int err) { return std::strerror(err); }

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
    Log::Warning(std::string("Preferences: a ") + what +
                 " that is not UTF-8 was stored with its invalid bytes replaced");
  }
  return copy;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Renames `from` to `to` unless `to` exists (atomically where the file system can tell).
bool RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef __EMSCRIPTEN__
  // A browser page is one thread and its file system is its own: nothing can take the name between
  // the look and the rename.
  if (::access(to.c_str(), F_OK) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
#else
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: a hard link fails as well when the name is taken.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
#endif
}

// Moves a damaged file out of the way under a name of its own, so that nothing of it is lost and
// neither the next save nor a later damaged file overwrites it. Answers the new name ("" when it
// could not be moved).
std::string SetAside(const std::string& path) {
  const std::string base = path + ".damaged-" + UtcStamp();
  for (long i = 0; i < 1000000; ++i) {
    const std::string target = i == 0 ? base : base + "-" + std::to_string(i);
    if (RenameNoReplace(path, target)) return target;
    if (errno != EEXIST) return "";
  }
  errno = EEXIST;
  return "";
}

void Damaged(const std::string& path, const std::string& problem) {
  if (!fs::exists(path)) {
    Log::Error("Preferences file " + path + " is damaged: " + problem);
    return;
  }
  const std::string aside = SetAside(path);
  if (aside.empty()) {
    Log::Error("Preferences file " + path + " is damaged: " + problem +
               " (it could not be set aside: " + ErrnoText(errno) + ")");
  } else {
    Log::Error("Preferences file " + path + " is damaged: " + problem + "; it was kept as " + aside);
#ifdef __EMSCRIPTEN__
    BrowserStorage::Persist(FolderOf(path));
#endif
  }
}

// The save itself: at every instant a sound store or a sound backup exists, and Open() falls back
// to the backup when the store is missing. The current file becomes the backup only when it is sound.
bool WriteStore(State& s, std::string& error) {
  bool replaced = false;
  const bool ok =
      Store::ReplaceDurably(s.path, Store::Serialise(s.values), s.storeSound ? s.path + ".bak" : "", error, replaced);
  if (replaced) s.storeSound = true;
#ifdef __EMSCRIPTEN__
  if (ok && !BrowserStorage::Persist(FolderOf(s.path))) {
    error = "the browser refused to store it";
    return false;
  }
#endif
  return ok;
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
  if (s.batches > 0) {
    s.savePending = true;
    return;
  }
  WriteIfDirty();
}

Preferences::SaveBatch::SaveBatch() { ++S().batches; }

Preferences::SaveBatch::~SaveBatch() {
  State& s = S();
  // Each batch's end writes what is due, an inner one's too: the frames of a long driver command
  // are each saved as they end.
  if (s.batches > 0) --s.batches;
  if (s.savePending) {
    s.savePending = false;
    WriteIfDirty();
  }
}

void Preferences::WriteIfDirty() {
  State& s = S();
  if (s.path.empty() || !s.dirty || s.heldBack) return;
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
  s.heldBack = false;
  ResetCounters(s);
  if (path.empty()) return;
  // A write past a file-size limit must fail and be reported like any other, not end the game.
  ::signal(SIGXFSZ, SIG_IGN);

  const std::string dir = FolderOf(path);
#ifdef __EMSCRIPTEN__
  BrowserStorage::Restore(dir);
#endif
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

  // What an interrupted save left behind is of no use: the store or its backup is whole.
  if (s.writable) ::unlink((path + ".tmp").c_str());

  // A generation that cannot be read is no damage: it stays where it is, untouched, and no game
  // starts on an older one in its place.
  auto heldBack = [&](const std::string& file, const std::string& problem) {
    Log::Error("Preferences file " + file + " " + problem.substr(3) +
               "; it is left as it is, and play goes on in memory without saving");
    s.values = Contents{};
    s.heldBack = true;
    s.writable = false;
    s.failureLogged = true;
  };
  std::string problem;
  Store::Unread why = Store::Unread::Missing;
  if (auto store = ReadStore(path, problem, why)) {
    s.values = std::move(*store);
    s.storeSound = true;
    return;
  }
  if (why == Store::Unread::Unreadable) return heldBack(path, problem);
  if (why == Store::Unread::Damaged) Damaged(path, problem);

  const std::string backup = BackupPath();
  Store::Unread backupWhy = Store::Unread::Missing;
  std::string backupProblem;
  if (auto store = ReadStore(backup, backupProblem, backupWhy)) {
    s.values = std::move(*store);
    // The store file is gone or set aside: write the recovered values back at the next save.
    s.dirty = true;
    if (why == Store::Unread::Missing) {
      Log::Warning("Preferences file " + path + " is missing; its backup " + backup + " was loaded");
    } else {
      Log::Warning("Preferences backup " + backup + " was loaded");
    }
    return;
  }
  if (backupWhy == Store::Unread::Unreadable) return heldBack(backup, backupProblem);
  if (backupWhy == Store::Unread::Damaged) Damaged(backup, backupProblem);
  if (why != Store::Unread::Missing || backupWhy != Store::Unread::Missing) Log::Warning("Preferences start empty");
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
const Engine::ResetRegistration resetPreferences(Engine::ResetStage::Services, "preferences",
                                                 [] { Engine::Preferences::OpenInMemory(); });
}  // namespace
