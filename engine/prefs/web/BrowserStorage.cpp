/*
 * Copies the files of a folder between Emscripten's in-memory file system and one localStorage
 * entry, which is named after the folder and holds a JSON object of file names and texts. The two
 * JavaScript functions do the copying and answer a number, which Restore and Persist turn into log
 * lines.
 */
#include "engine/prefs/web/BrowserStorage.h"

#include <emscripten.h>

#include "engine/core/Log.h"

namespace Engine::BrowserStorage {

namespace {
// clang-format off
EM_JS(int, web_storage_restore, (const char* folder), {
  var dir = UTF8ToString(folder);
  var text = null;
  try { text = window.localStorage.getItem("store:" + dir); } catch (e) { return -1; }
  if (text === null) return 0;
  var files;
  try {
    files = JSON.parse(text);
    // typeof null is "object" in JavaScript, so null needs its own test.
    if (typeof files !== "object" || files === null) throw new Error("not a folder");
  } catch (e) {
    // Kept under a name of its own, so that nothing of it is lost and the next save starts afresh.
    try {
      // The copy comes before the removal: if setItem throws, the entry stays where it was.
      window.localStorage.setItem("store:" + dir + ":damaged-" + Date.now(), text);
      window.localStorage.removeItem("store:" + dir);
    } catch (e2) {}
    return -2;
  }
  FS.mkdirTree(dir);
  for (var name in files) {
    if (name.indexOf("/") >= 0 || name === "." || name === "..") continue;
    FS.writeFile(dir + "/" + name, files[name]);
  }
  return 1;
});
EM_JS(int, web_storage_persist, (const char* folder), {
  var dir = UTF8ToString(folder);
  var files = {};
  try {
    FS.readdir(dir).forEach(function(name) {
      if (name === "." || name === ".." || name.endsWith(".tmp")) return;
      var path = dir + "/" + name;
      if (FS.isFile(FS.stat(path).mode)) files[name] = FS.readFile(path, {encoding: "utf8"});
    });
    // When this throws, for want of room say, the entry keeps its earlier value.
    window.localStorage.setItem("store:" + dir, JSON.stringify(files));
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on
}  // namespace

void Restore(const std::string& folder) {
  // Zero means no entry yet, as on a first visit, and passes without a word.
  const int result = web_storage_restore(folder.c_str());
  if (result == -1) Log::Warning("The browser keeps no storage for this page: the game is not saved");
  if (result == -2)
    Log::Error("The saved game in the browser's storage is damaged; it was kept aside and play starts afresh");
}

bool Persist(const std::string& folder) {
  if (web_storage_persist(folder.c_str())) return true;
  Log::Error("The browser refused to store the saved game (storage full or turned off); play goes on unsaved");
  return false;
}

}  // namespace Engine::BrowserStorage
