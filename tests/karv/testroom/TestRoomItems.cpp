/*
 * Gives item tests a room scene to run in, with its pictures, assets, managers and container.
 * ItemSceneXml writes a scene whose canvas names TestRoomItemScope, the name ItemRoomScope is
 * registered under, and Configure then supplies the configuration and the model. LoadItemManagers
 * puts the text and sound managers in a separate scene. Nothing here sets the asset root, so a
 * test that wants JoinedAssetFolder sets it itself.
 */
#include "tests/karv/testroom/TestRoomItems.h"

#include <filesystem>

#include "engine/container/Container.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "karv/state/RoomModel.h"
#include "karv/services/SoundManager.h"
#include "karv/services/TextAssetManager.h"
#include "engine/testing/TempDir.h"
#include "tests/karv/testroom/TestRoom.h"

namespace TestRoom {

namespace fs = std::filesystem;

std::vector<Engine::AssetRef> IconPictures() {
  return {Engine::AssetRef("items/testroom_items.svg#KeyIcon"), Engine::AssetRef("items/testroom_items.svg#CoinIcon"),
          Engine::AssetRef("items/testroom_items.svg#LampIcon")};
}

std::vector<Engine::AssetRef> ZoomPictures() {
  return {Engine::AssetRef("items/testroom_items.svg#KeyZoom"), Engine::AssetRef("items/testroom_items.svg#CoinZoom"),
          Engine::AssetRef("items/testroom_items.svg#LampZoom")};
}

namespace {
// Links every file below `from` into the same place below `to`; a file already there is replaced.
void LinkTree(const fs::path& from, const fs::path& to) {
  // A directory is visited before its contents, so the target folder exists by the time its files
  // are copied.
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    const fs::path target = to / fs::relative(entry.path(), from);
    if (entry.is_directory()) {
      fs::create_directories(target);
    } else {
      // copy_file without an overwrite option fails on an existing target, so the old file goes
      // first; removing a missing one does nothing.
      fs::remove(target);
      fs::copy_file(entry.path(), target);  // a copy: the asset reader refuses links out of its folder
    }
  }
}

}  // namespace

Engine::Scene* LoadItemManagers(const Karv::TextAsset& hints) {
  auto scene = std::make_unique<Engine::Scene>("TestRoomManagers");
  Engine::SceneObject* managers = scene->CreateRoot("Managers");
  auto* texts = managers->AddComponent<Karv::TextAssetManager>();
  texts->SetMessageAsset(Karv::TextAsset::FromText(ITEM_MESSAGES_NAME, Messages()));
  if (hints.present) texts->SetHintAsset(hints);
  managers->AddComponent<Karv::SoundManager>()->SetClipList({"Get", "PaintDoor"});
  return Engine::World::AddScene(std::move(scene));
}

const std::string& JoinedAssetFolder() {
  static const Engine::TempDir dir("karv-testroom-assets");
  static const std::string folder = [] {
    // The order decides which file wins: the room's files come second and replace the game's at
    // the same relative path.
    LinkTree(fs::path(PROJECT_SOURCE_TREE) / "assets", dir.Path());
    LinkTree(AssetFolder(), dir.Path());
    return dir.Path().string();
  }();
  return folder;
}

namespace {
std::string Joined(const std::vector<Engine::AssetRef>& list) {
  std::string text;
  // The separator goes in front of each path after the first, so a and b give "a; b".
  for (const auto& entry : list) text += (text.empty() ? "" : "; ") + entry.Path();
  return text;
}
}  // namespace

void ItemRoomScope::Configure(Engine::Container& builder) {
  // Registers a copy that the container owns. The static pointer is not cleared here, so it serves
  // later scopes too until a test changes it.
  builder.RegisterInstance(std::make_unique<Karv::RoomConfiguration>(configuration ? *configuration : Configuration()));
  builder.Register<Karv::RoomModel, Karv::RoomConfiguration>();
}
ENGINE_REGISTER_COMPONENT_AS(ItemRoomScope, "TestRoomItemScope");

// The body and the paths are pasted in unescaped, so they must already be valid at their place in
// the XML.
std::string ItemSceneXml(const std::string& body, const std::vector<Engine::AssetRef>& icons) {
  return R"(<scene><object name="Canvas"><TestRoomItemScope/>
      <CanvasScaler mode="fit" reference="720,1280" letterbox="true"/>
      <object name="Background" anchor="stretch"><Image color="#efe6d8" raycast="false"/></object>
      <object name="Stage" anchor="stretch"><CanvasGroup/>)" +
         body + "</object></object><object name=\"Assets\"><ObjectAssetManager item-icon-sprites=\"" +
         Joined(icons.empty() ? IconPictures() : icons) + "\" item-zoom-sprites=\"" + Joined(ZoomPictures()) +
         "\"/></object></scene>";
}

}  // namespace TestRoom
