/*
 * Sets up and tears down a room with items for the tests. The constructor redirects the static
 * asset root and resets sounds and the load choice before it builds the scene; a reload goes
 * through the same Load with the configuration kept.
 */
#include "tests/karv/items/ItemStage.h"

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/Assets.h"
#include "karv/settings/GameSettings.h"
#include "tests/karv/testroom/TestRoom.h"
#include "tests/karv/testroom/TestRoomItems.h"

namespace TestRoom {

ItemStage::ItemStage(const std::string& sceneBody, std::unique_ptr<Karv::RoomConfiguration> config,
                     std::vector<Engine::AssetRef> iconPictures)
    : body(sceneBody),
      icons(std::move(iconPictures)),
      configuration(config ? std::move(config) : std::make_unique<Karv::RoomConfiguration>(Configuration())),
      previousAssets(Engine::Assets::Root()) {
  Engine::Assets::SetRoot(JoinedAssetFolder());
  Engine::Audio::ClearPlayed();
  Karv::GameSettings::load = false;
  Load();
}

ItemStage::~ItemStage() {
  // Cleared before the members are destroyed, so the static never points at a freed configuration.
  ItemRoomScope::configuration = nullptr;
  Engine::Assets::SetRoot(previousAssets);
}

void ItemStage::Load() {
  ItemRoomScope::configuration = configuration.get();
  // A fatal assertion needs a function returning void, which a constructor is not.
  ASSERT_TRUE(stage.LoadXml(ItemSceneXml(body, icons), "Main"));
  LoadItemManagers();
  stage.RunFrames(1);
}

void ItemStage::Reload(bool load) {
  Karv::GameSettings::load = load;
  Load();
}

Karv::RoomModel& ItemStage::Model() { return *LoadedModel(); }

void ItemStage::Tap(const std::string& path) {
  EXPECT_TRUE(stage.Tap("Canvas/Stage/" + path)) << path << ": " << stage.Error();
  stage.RunFrames(1);
}

}  // namespace TestRoom
