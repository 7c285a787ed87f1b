// The test room's inventory and close-ups: its item pictures (drawn in its data), an asset folder
// that joins the game's templates and art with the test room's files, the managers its item tests
// talk to, and the room scene around a body of XML with the container that builds the one model.
#pragma once

#include <string>
#include <vector>

#include "engine/container/LifetimeScope.h"
#include "engine/core/Fields.h"
#include "karv/state/RoomConfiguration.h"
#include "karv/services/TextAssetManager.h"

namespace Engine {
class Scene;
}
namespace Karv {
class RoomModel;
}

namespace TestRoom {

// Icon and close-up pictures by item id (Key, Coin, Lamp).
std::vector<Engine::AssetRef> IconPictures();
std::vector<Engine::AssetRef> ZoomPictures();

// A folder (made once per run, under the temporary folder, removed when the run ends) holding the
// game's assets with the test room's data over them.
const std::string& JoinedAssetFolder();

// The test room's hint asset, below its asset folder.
constexpr const char* HINTS_ASSET = "texts/hints.xml";

// The asset name the item tests load the room's messages (Messages()) under.
constexpr const char* ITEM_MESSAGES_NAME = "test-room-item-messages.xml";

// The text manager (the room's messages, and `hints` when it is present) and the sound manager
// ("Get", "PaintDoor") in a scene of their own; the caller unloads it.
Engine::Scene* LoadItemManagers(const Karv::TextAsset& hints = {});

// The scene's container: `configuration` (TestRoom::Configuration() when unset) and the one model.
class ItemRoomScope : public Engine::LifetimeScope {
 public:
  static inline const Karv::RoomConfiguration* configuration = nullptr;
  void Configure(Engine::Container& builder) override;
};

// The room scene "Canvas/Stage/" + `body` in a letterboxed 720 x 1280 canvas with the room's
// container, and the object-asset manager with `icons` (IconPictures() when empty) and ZoomPictures().
std::string ItemSceneXml(const std::string& body, const std::vector<Engine::AssetRef>& icons = {});

}  // namespace TestRoom
