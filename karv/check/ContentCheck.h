// The content check a game maker runs on a room before it ships: it loads the room scene on a
// headless stage, shows every face, input view and item close-up in Japanese and in English, and
// reports what play would trip over: an object-path table entry the scene lacks, a navigation button leading
// to something that is not a face, a message key the message asset lacks in either language (the
// room's named keys, its scenes' and those the framework makes from item names: every item's
// close-up description, every pickup's and combination's caption), a tap target smaller than
// MIN_TAP_SIDE design units on a side, a text that does not fit its box, and an identity the game
// could not start on.
// The framework knows no room: the room hands in its tables.
//
// The room's hook: a function that describes the room, registered once in the room's library.
//
//   Karv::ContentCheckRoom RoomContent() {
//     Karv::ContentCheckRoom room;
//     room.messages = Karv::TextAsset::Load("texts/messages.xml");
//     room.messageKeys = Karv::ContentCheckRoom::Keys(MessageKey::ALL);  // the room's message-key table
//     room.objectPathTables = KARV_ALL_OBJECT_PATHS;  // or {KARV_OBJECT_PATHS(NMDoor), ...}
//     room.faces = Karv::NamesOf<Faces>();
//     room.inputViews = Karv::NamesOf<InputViews>();
//     return room;
//   }
//   const Karv::ContentCheckRegistration contentCheck(RoomContent);
//
// The game's --check-content option then runs it (ContentCheck::RunRegistered). A build registers one
// room; a second registration replaces the first.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "karv/services/TextAssetManager.h"

namespace Karv {

struct RoomIdentity;

// The object paths a face, an input view or an item close-up relies on (a generated NM table).
struct ObjectPathTable {
  std::string name;  // "NMDoor", for the findings
  std::string unit;  // the unit the paths start from: a face, input view or close-up name ("Door")
  std::vector<std::string> paths;

  // A generated table: `name` is "NM" + the unit's name, `all` its list of every path (a table of a
  // unit without objects lists one nullptr). A name written with the room's namespace
  // ("Paint::NMDoor") is the table's own name after it.
  template <std::size_t N>
  static ObjectPathTable Of(std::string name, const char* const (&all)[N]) {
    if (const std::size_t colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    ObjectPathTable table{name, name.starts_with("NM") ? name.substr(2) : name, {}};
    for (const char* path : all)
      if (path) table.paths.emplace_back(path);
    return table;
  }
};
// KARV_OBJECT_PATHS(NMDoor): the generated table NMDoor, checked below the unit "Door".
#define KARV_OBJECT_PATHS(Table) ::Karv::ObjectPathTable::Of(#Table, Table::ALL)
// Every table of the room's generated content/ObjectPaths.h, included where this is written.
#define KARV_ALL_OBJECT_PATHS \
  { OBJECT_PATH_TABLES(KARV_OBJECT_PATHS_LISTED) }
#define KARV_OBJECT_PATHS_LISTED(Table) KARV_OBJECT_PATHS(Table),

// What a room hands the check.
struct ContentCheckRoom {
  std::string scene = "Main";  // the room scene
  std::string assetFolder;     // "" keeps the asset folder in use
  // The message asset; when absent, the one the scene's text manager loads.
  TextAsset messages;
  std::vector<ObjectPathTable> objectPathTables;
  // The message keys the room's code uses (its message-key table): Keys(MessageKey::ALL).
  std::vector<std::string> messageKeys;
  // Editor fields whose values are message keys, on any component of the scene.
  std::vector<std::string> messageKeyFields{"message-key"};
  // The room's declared faces and input views: each must be a unit of its view ("" lists: unchecked).
  std::vector<std::string> faces, inputViews;

  // A generated list of names (MessageKey::ALL; that of an empty asset lists one nullptr).
  template <std::size_t N>
  static std::vector<std::string> Keys(const char* const (&all)[N]) {
    std::vector<std::string> keys;
    for (const char* key : all)
      if (key) keys.emplace_back(key);
    return keys;
  }
};

struct ContentFinding {
  std::string where;  // the file and line, the object's path, or the table
  std::string what;
  std::string why;
  std::string Line() const;  // "where: what: why"
};

struct ContentCheckResult {
  std::vector<ContentFinding> findings;         // each once, in the order found
  int faces = 0, inputViews = 0, closeUps = 0;  // how many were shown
};

class ContentCheck {
 public:
  static constexpr float MIN_TAP_SIDE = 88;  // design units
  static constexpr int DESIGN_WIDTH = 720, DESIGN_HEIGHT = 1280;

  // Checks the room. Resets the engine (Engine::ResetAll) before each language and at the end, so
  // it runs on a world of its own: no window, no sound, an in-memory store, the virtual clock.
  static ContentCheckResult Run(const ContentCheckRoom& room);
  // Runs the check and writes one line per finding, or a one-line summary when there is none.
  // Answers the exit status: 0 nothing found, 1 something found.
  static int Report(const ContentCheckRoom& room, std::ostream& out);
  // Report on the room the build registered, and on its identity (karv/settings/RoomIdentity.h);
  // without a room, says so and answers 2.
  static int RunRegistered(std::ostream& out, std::ostream& err);
  // What keeps a game from starting on the identity: one finding per problem, or one saying that
  // the room declares none (nullptr).
  static std::vector<ContentFinding> CheckIdentity(const RoomIdentity* identity);
};

// The room's registration, made by a static initialiser in the room's library (see above).
class ContentCheckRegistration {
 public:
  explicit ContentCheckRegistration(std::function<ContentCheckRoom()> describe);
};

}  // namespace Karv
