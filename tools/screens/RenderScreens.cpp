// Renders the framework's screens, played on the test room's full room scene through real taps, to
// PNG files in both languages: the loading screen, the tutorial, a face with its arrows, a close-up
// with its back button, the inventory with an item held and selected and a caption, an item's
// close-up, the quit dialog, the settings box, and the hint window with its question (the key's long
// entry: its top with the last button, and its end with the picture); then the title screen (with
// the consent box of an English first start) and the end screen.
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>

#include "engine/ads/AdsStandIn.h"
#include "engine/core/Assets.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Headless.h"
#include "engine/ads/AdsStandIn.h"
#include "engine/core/World.h"
#include "karv/ads/RewardAdManager.h"
#include "karv/screens/CounterGraph.h"
#include "karv/screens/EndController.h"
#include "karv/dialogs/AlertBoxManager.h"
#include "karv/settings/PrefsManager.h"
#include "karv/settings/GameSettings.h"
#include "tests/karv/testing/PastTheTitle.h"
#include "tests/karv/testroom/TestRoom.h"
#include "tests/karv/testroom/TestRoomItems.h"

namespace fs = std::filesystem;

namespace {

class Session {
 public:
  Session(fs::path folder, const std::string& suffix) : folder(std::move(folder)), suffix(suffix) {
    KarvTest::PassTheTitle(suffix);
    Engine::Assets::SetRoot(TestRoom::JoinedAssetFolder());
    Engine::Scene* managers = TestRoom::LoadItemManagers(Karv::TextAsset::Load(TestRoom::HINTS_ASSET));
    Engine::SceneManager::DontDestroyOnLoad(managers->Roots().front().get());
  }

  Engine::Headless stage;

  bool Tap(const std::string& path) {
    if (stage.Tap("Canvas/Stage/" + path)) return true;
    std::cerr << "render-screens: nothing took the tap on " << path << ": " << stage.Error() << "\n";
    ok = false;
    return false;
  }
  void Shot(const std::string& name) {
    Engine::Renderer renderer;
    renderer.Render();
    const fs::path path = folder / (name + "_" + suffix + ".png");
    if (renderer.SavePng(path.string())) {
      std::cout << path.string() << "\n";
    } else {
      std::cerr << "render-screens: could not write " << path << "\n";
      ok = false;
    }
  }
  bool ok = true;

 private:
  fs::path folder;
  std::string suffix;
};

bool Render(const fs::path& folder, Karv::LanguageType language, const std::string& suffix) {
  Session s(folder, suffix);
  Karv::GameSettings::language = language;
  Karv::GameSettings::load = false;
  if (!s.stage.LoadScene("Loading")) return false;
  s.stage.RunFrames(1);
  s.Shot("loading");
  for (int frame = 0; frame < 120 && Engine::SceneManager::ActiveSceneName() != "Main"; ++frame) s.stage.RunFrames(1);
  s.stage.RunFor(0.4);  // the curtain opens and the tutorial fades in
  s.Shot("tutorial");
  s.Tap("Tutorial/Close");
  s.stage.RunFor(0.3);
  s.Shot("face");
  s.Tap("RoomButtons/UpButton");  // the close-up, with the back button under the picture
  s.Shot("zoom_face");
  s.Tap("RoomButtons/BackButton");

  s.Tap("RoomView/Front/Box");
  // The hint for the opened box (the key inside), paid for with the house card.
  Karv::RewardAdManager::Instance()->StartLoading();
  Engine::AdsStandIn::SetRewardCountdown(0.5);
  s.stage.RunFrames(3);
  s.Tap("TopBar/HintButtonPlace/HintButton");
  s.stage.RunFor(0.3);
  s.Shot("hint_dialog");
  s.Tap("DialogBox/Window/Mob/Choice1");
  s.stage.RunFor(0.7);
  if (Engine::SceneObject* card = Engine::AdsStandIn::ShownCard()) {
    if (!s.stage.Tap(card->Name() + "/Card/Close")) s.ok = false;
  }
  s.stage.RunFor(0.3);
  s.Shot("hint");
  s.Tap("Hint/Window/HintContent/LastButton");  // to the end of the entry, where its picture is
  s.stage.RunFor(0.1);
  s.Shot("hint_end");
  s.Tap("Hint/Window/HintContent/CloseButton");
  s.Tap("RoomView/Front/BoxOpened/Key");
  s.Tap("RoomButtons/LeftButton");
  s.Tap("RoomView/Back/Coin");
  s.Tap("InventoryBar/ItemBox/ItemSlot0/Key/Button");
  s.stage.RunFor(0.1);
  s.Shot("inventory");

  s.Tap("InventoryBar/ItemBox/ItemSlot0/Key/Button");  // the key's close-up
  s.Tap("ItemView/Key/Base");                          // its description
  s.stage.RunFor(0.1);
  s.Shot("closeup");
  s.Tap("ItemView/CloseButton");
  s.stage.RunFor(0.3);

  Karv::AlertBoxManager::ShowQuitDialog();
  s.stage.RunFor(0.3);
  s.Shot("quit_dialog");
  s.Tap("DialogBox/Window/Mob/Choice2");
  s.stage.RunFor(0.3);

  s.Tap("TopBar/SettingsButton");
  s.stage.RunFor(0.3);
  s.Shot("settings");
  return s.ok;
}

// The title screen waiting for its counts, with them (as a server answering 25 escapes of 200 plays
// would leave it), the consent box of a first start, and the end screen with the rank line of the
// third escaper. The advertising service starts here, so the banners show as on a phone.
bool RenderTitleAndEnd(const fs::path& folder, const std::string& suffix) {
  Session s(folder, suffix);
  Engine::AdsStandIn::SetInitializeDelay(0);
  if (!s.stage.LoadScene("Title")) return false;
  s.stage.RunFor(0.6);
  s.Shot("title_waiting");
  if (auto* graph = Engine::World::FindByName("Counter")->GetComponent<Karv::CounterGraph>()) graph->OnCounts(200, 25);
  s.stage.RunFrames(1);
  s.Shot("title");
  s.Tap("New");  // no saved game: no question
  s.stage.RunFor(0.3);
  // The loading screen, or already the room behind it.
  if (Engine::SceneManager::ActiveSceneName() == "Title") {
    std::cerr << "render-screens: New did not leave the title screen\n";
    s.ok = false;
  }

  Karv::EndController::SetResponse("3");
  if (!Engine::SceneManager::LoadScene("End")) return false;
  s.stage.RunFor(0.6);
  s.Shot("end");
  return s.ok;
}

bool RenderConsent(const fs::path& folder, const std::string& suffix) {
  Session s(folder, suffix);
  Karv::PrefsManager::SavePolicyCancel();
  if (!s.stage.LoadScene("Title")) return false;
  s.stage.RunFor(0.6);
  s.Shot("title_consent");
  return s.ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: render_screens OUTPUT_DIR\n";
    return 2;
  }
  const fs::path folder = argv[1];
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    std::cerr << "render-screens: cannot make " << folder << ": " << error.message() << "\n";
    return 1;
  }
  bool ok = Render(folder, Karv::LanguageType::Ja, "ja");
  ok = Render(folder, Karv::LanguageType::En, "en") && ok;
  ok = RenderTitleAndEnd(folder, "ja") && ok;
  ok = RenderTitleAndEnd(folder, "en") && ok;
  ok = RenderConsent(folder, "en") && ok;
  return ok ? 0 : 1;
}
