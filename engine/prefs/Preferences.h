// The persistent key-value preferences store: integers and texts by key. One file per game; Save()
// writes the whole store atomically and durably, keeping the previous file as a backup. A damaged
// file is set aside (never over an earlier one) and logged, and play goes on with the backup or an
// empty store. A file that exists but cannot be read (no permission) is an error: it is left alone,
// and play goes on in memory without saving.
#pragma once

#include <string>
#include <vector>

namespace Engine {

class Preferences {
 public:
  // A key holds one value: an integer or a text. Setting one kind replaces a value of the other
  // kind under the same key; reading a key of the other kind answers the fallback.
  static int GetInt(const std::string& key, int fallback = 0);
  static void SetInt(const std::string& key, int value);
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  // Texts are UTF-8; bytes that are not are replaced (and logged), so that the file stays sound.
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static bool HasInt(const std::string& key);
  static bool HasString(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  // Every key, sorted.
  static std::vector<std::string> Keys();
  // Writes the store to its file (nothing happens for a store kept in memory only, nor when nothing
  // changed since the last write). Write failures are logged, and play goes on in memory.
  static void Save();

  // Opens (loading it) the store file at `path`; the folder is created if needed. Values not yet
  // saved to the previous store are dropped. An empty path opens a store in memory.
  static void Open(const std::string& path);
  // The file of game `gameId` in the data directory: DIR/gameId/prefs.json when a data directory
  // was given, else $XDG_DATA_HOME (or ~/.local/share)/gameId/prefs.json.
  static std::string DefaultPath(const std::string& gameId, const std::string& dataDir = "");
  // An empty store that is never written (tests).
  static void OpenInMemory();
  // The path in use ("" in memory).
  static std::string Path();
  // The previous generation of the store, kept next to it (Path() + ".bak"; "" in memory).
  static std::string BackupPath();
  // Whether changes currently reach the disk (false in memory and while the folder is unwritable).
  static bool IsPersistent();
  // How many times Save() has been called since the store was opened (a flush asked for, in memory
  // too, so that tests can count flushes).
  static int SaveCount();
  // How many times Save() has actually written the file since the store was opened.
  static int WriteCount();

  // While one lives, Save() only notes that a write is due, and its end writes once. The frame loop
  // holds one over each frame and the driver over each command (its input between frames), so that
  // what a frame or a tap changes (a count and its flag) reaches the disk together or not at all.
  class SaveBatch {
   public:
    SaveBatch();
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;
  };

 private:
  static void WriteIfDirty();
};

}  // namespace Engine
