/*
 * Builds a small room for tests at several levels, from a bare configuration to running managers.
 * Configuration feeds NewModel, while BuildFaces makes object trees that neither of them touches.
 * ManagersScope points the asset root at AssetFolder's copy, resets the audio and then loads the
 * managers' scene, and its destructor clears this up. The message text and the asset folder are
 * made on first use and shared for the rest of the run.
 */
#include "tests/karv/testroom/TestRoom.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/Audio.h"
#include "engine/core/Assets.h"
#include "karv/state/LoadedRoomModel.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "karv/settings/GameSettings.h"
#include "karv/services/SoundManager.h"
#include "karv/services/TextAssetManager.h"
#include "engine/core/Reset.h"
#include "engine/testing/TempDir.h"

namespace TestRoom {

std::string_view KarvName(Tags tag) {
  switch (tag) {
    case Tags::Metal: return "Metal";
  }
  // Reached only by a value outside the enumerators, such as one made by a cast.
  return "";
}

Karv::RoomConfiguration Configuration(bool rememberFaces) {
  std::vector<Karv::ItemData> items{
      Karv::ItemData(Items::Key, 0).AddTag(Tags::Metal),
      Karv::ItemData(Items::Coin, 1, "zoom.item.coin_shiny").AddTag(Tags::Metal),
      Karv::ItemData(Items::Lamp, 1).SetZoomVariant(),
  };
  std::vector<Karv::ItemCombinationData> combinations{
      Karv::ItemCombinationData(Items::Key, Items::Coin, Items::Lamp, Flags::LampMade, "Get"),
  };
  std::optional<std::vector<Faces>> faces;
  // Unset is not the same as an empty list: with false, the configuration is given no list at all.
  if (rememberFaces) faces = std::vector<Faces>{Faces::Front, Faces::Back};
  Karv::RoomConfiguration configuration(Karv::NamesOf<Flags>(), std::move(items), Faces::Front, 3,
                                        std::move(combinations), faces);
  configuration.AddCustom(CustomFlags::Dial, DIAL_INITIAL);
  return configuration;
}

std::unique_ptr<Karv::RoomModel> NewModel(bool load, bool rememberFaces) {
  // Set before the model is built and left set afterwards, so the last call's choice stays in
  // force for later code.
  Karv::GameSettings::load = load;
  return std::make_unique<Karv::RoomModel>(Configuration(rememberFaces));
}

Engine::SceneObject* BuildFaces(Engine::SceneObject& parent) {
  Engine::SceneObject* front = parent.AddChild("Front");
  front->AddChild("Box");
  front->AddChild("BoxOpened")->AddChild("Key");
  front->AddChild("Door");
  front->AddChild("DoorOpened");
  Engine::SceneObject* back = parent.AddChild("Back");
  back->AddChild("Coin");
  back->AddChild("Shelf")->AddChild("Lamp");
  return front;
}

const std::string& Messages() {
  static const std::string text = [] {
    std::ifstream in(std::string(PROJECT_SOURCE_TREE) + "/tests/karv/testroom/data/texts/messages.xml");
    std::stringstream read;
    // If the file can't be opened, nothing is read, and the empty text is then kept for the run.
    read << in.rdbuf();
    return read.str();
  }();
  return text;
}

// A copy of tests/karv/testroom/data with its links to the game's art and templates followed: the
// asset reader refuses a link that leads out of its folder. It goes when the run ends.
std::string AssetFolder() {
  static const Engine::TempDir dir("karv-testroom-data");
  // The copy is made on the first call only; `dir` is declared first because the path is built
  // from it.
  static const std::string folder = [] {
    const std::filesystem::path root = dir / "data";
    std::filesystem::copy(std::filesystem::path(PROJECT_SOURCE_TREE) / "tests/karv/testroom/data", root,
                          std::filesystem::copy_options::recursive);
    return root.string();
  }();
  return folder;
}

Engine::Scene* LoadManagers() {
  auto scene = std::make_unique<Engine::Scene>("TestRoomManagers");
  Engine::SceneObject* managers = scene->CreateRoot("Managers");
  auto* texts = managers->AddComponent<Karv::TextAssetManager>();
  texts->SetMessageAsset(Karv::TextAsset::FromText("test-room-messages.xml", Messages()));
  managers->AddComponent<Karv::SoundManager>()->SetClipList({"Get"});
  return Engine::World::AddScene(std::move(scene));
}

ManagersScope::ManagersScope() : previousAssets(Engine::Assets::Root()) {
  Engine::Assets::SetRoot(AssetFolder());
  // Forgets clips of another asset folder and the sounds played so far; keeps the store.
  Engine::Audio::Shutdown();
  Engine::Audio::ClearPlayed();
  LoadManagers();
}

ManagersScope::~ManagersScope() {
  // The root is put back last, so the earlier folder stands whatever the reset does to it.
  Engine::ResetAll();
  Engine::Assets::SetRoot(previousAssets);
}

std::vector<std::string> ManagersScope::Played() {
  std::vector<std::string> names;
  // One name for each record, in the order of the records, so a clip recorded twice is listed
  // twice.
  for (const auto& record : Engine::Audio::Played()) names.push_back(record.clip);
  return names;
}

Karv::RoomModel* LoadedModel() { return Karv::LoadedRoomModel(); }

}  // namespace TestRoom
