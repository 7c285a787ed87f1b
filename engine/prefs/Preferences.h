// The persistent key-value preferences store: integers and texts by key. One file per game; Save()
// writes the whole store atomically and durably, keeping the previous file as a backup. A damaged
// file is set aside and logged, and play goes on with the backup or an empty store.
#pragma once

#include <string>
#include <vector>

namespace Engine {

class Preferences {
 public:
  static int GetInt(const std::string& key, int fallback = 0);
  static void SetInt(const std::string& key, int value);
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static std::vector<std::string> Keys();
  // Writes the store to its file (nothing happens for a store kept in memory only).
  static void Save();

  // Opens (loading it) the store file at `path`; the folder is created if needed.
  static void Open(const std::string& path);
  // The file of game `gameId` in the data directory: DIR/gameId/prefs.json when a data directory
  // was given, else $XDG_DATA_HOME (or ~/.local/share)/gameId/prefs.json.
  static std::string DefaultPath(const std::string& gameId, const std::string& dataDir = "");
  // An empty store that is never written (tests).
  static void OpenInMemory();
  // The path in use ("" in memory).
  static std::string Path();
  // How many times Save() has written the file (tests and benchmarks).
  static int SaveCount();
};

}  // namespace Engine
