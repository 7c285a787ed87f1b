// A tiny room for the framework's tests: a handful of flags, three items, a custom state, one code
// lock and two faces. Framework tests use it instead of the paint room.
//
//   Front face: Box (closed picture), BoxOpened with Key inside, Door, DoorOpened.
//   Back face:  Coin, Shelf with Lamp.
// Key + Coin combine into Lamp (flag LampMade); the custom state Dial starts at 2.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "karv/state/RoomConfiguration.h"
#include "karv/state/RoomModel.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace TestRoom {

KARV_NAMED_ENUM(Flags, First, BoxOpened, GetItemKey, GetItemCoin, DoorUnlocked, LampMade, DoorOpened)
KARV_NAMED_ENUM(Faces, Front, Back)
KARV_NAMED_ENUM(Items, Key, Coin, Lamp)
KARV_NAMED_ENUM(CustomFlags, Dial)
KARV_NAMED_ENUM(InputViews, DoorLock)
// Written out by hand, as a room does for an enumeration with values of its own.
enum class Tags { Metal = 4 };
std::string_view KarvName(Tags tag);

constexpr int DIAL_INITIAL = 2;
constexpr int FLAG_COUNT = 7;

// The room's configuration; with `rememberFaces` both faces are resume positions, else none is.
Karv::RoomConfiguration Configuration(bool rememberFaces = true);

// A model of the room built as the room scene would build it: `load` is the title screen's choice
// (it sets Karv::GameSettings::load). The preferences store is whatever is open.
std::unique_ptr<Karv::RoomModel> NewModel(bool load = false, bool rememberFaces = true);

// The model of the room scene that is loaded: the first container of a loaded scene that holds one
// (whichever scope built it); nullptr when no loaded scene has a room.
Karv::RoomModel* LoadedModel();

// The two faces' object trees (no components) below `parent`; answers the first face ("Front").
// Objects are named as in the comment above and found by path: "Front/BoxOpened/Key".
Engine::SceneObject* BuildFaces(Engine::SceneObject& parent);

// The room's message asset, data/texts/messages.xml (keys "get.item.key", "get.item.coin",
// "zoom.item.key", "zoom.item.coin_shiny", "zoom.item.lamp", "box.locked", "dial.turned" =
// "Dial at {0}.", and "get.item.lamp", "get.item.note" for the item tests).
const std::string& Messages();

// The room's asset folder: its one sound, sounds/Get.wav.
std::string AssetFolder();

// Loads a scene "TestRoomManagers" holding the managers the room model talks to: the text manager
// with Messages() and the sound manager with the clip "Get". Sounds are looked up in the asset
// folder in use, so point Engine::Assets at AssetFolder() first to hear them. The caller unloads
// the scene (Engine::ResetAll()).
Engine::Scene* LoadManagers();

// For a test's lifetime: the room's asset folder, the silent audio back-end with nothing played
// yet, and the managers' scene; afterwards the world is cleared and the previous asset folder set.
class ManagersScope {
 public:
  ManagersScope();
  ~ManagersScope();
  ManagersScope(const ManagersScope&) = delete;
  ManagersScope& operator=(const ManagersScope&) = delete;

  // The clips started since the scope began (or since Engine::Audio::ClearPlayed()).
  static std::vector<std::string> Played();

 private:
  std::string previousAssets;
};

}  // namespace TestRoom
