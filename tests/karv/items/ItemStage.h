// The test room with its inventory and close-ups on a headless stage, which builds the room scene's
// views from XML as the room scene's container does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/testing/Headless.h"
#include "tests/karv/testroom/TestRoomItems.h"
#include "karv/state/RoomConfiguration.h"
#include "karv/state/RoomModel.h"

namespace TestRoom {

// A headless stage whose scene is the room scene's container (a RoomConfiguration and the one
// RoomModel) and `body`, placed in a letterboxed 720 x 1280 canvas under "Canvas/Stage". The views
// are initialised as the scene loads. The managers (texts, sounds) and the item pictures are in place.
class ItemStage {
 public:
  // `configuration` defaults to TestRoom::Configuration(), `iconPictures` to TestRoom::IconPictures().
  explicit ItemStage(const std::string& body, std::unique_ptr<Karv::RoomConfiguration> configuration = nullptr,
                     std::vector<Engine::AssetRef> iconPictures = {});
  ~ItemStage();
  ItemStage(const ItemStage&) = delete;
  ItemStage& operator=(const ItemStage&) = delete;

  // Builds the scene again from the same body, as a restart of the room scene would; `load` is the
  // title screen's choice (Continue).
  void Reload(bool load);

  Karv::RoomModel& Model();
  Engine::Headless& Stage() { return stage; }
  // Taps "Canvas/Stage/" + path; fails the test with the reason when nothing took it.
  void Tap(const std::string& path);

 private:
  void Load();
  std::string body;
  std::vector<Engine::AssetRef> icons;
  std::unique_ptr<Karv::RoomConfiguration> configuration;
  std::string previousAssets;
  Engine::Headless stage;
};

}  // namespace TestRoom
