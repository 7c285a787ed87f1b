// The test room's inventory and item window: building the scene with the bar and every close-up
// initialised, and one combination tap on a close-up through the durable save to the redrawn frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Headless.h"
#include "karv/state/RoomModel.h"
#include "tests/karv/testroom/TestRoom.h"
#include "tests/karv/testroom/TestRoomItems.h"

namespace {

constexpr const char* ROOM = R"(<instance template="templates/InventoryBar.xml"/>
  <instance template="templates/ItemView.xml">
    <object name="Lamp" anchor="stretch"><ItemZoom/><object name="Base" size="400,400"><Image/></object></object>
  </instance>)";

// A headless stage with the room's managers kept across scene loads.
struct Stage {
  Stage() {
    Engine::Log::SetEcho(false);
    Engine::Assets::SetRoot(TestRoom::JoinedAssetFolder());
    Engine::Scene* managers = TestRoom::LoadItemManagers();
    Engine::SceneManager::DontDestroyOnLoad(managers->Roots().front().get());
  }
  bool Load() {
    const bool loaded = headless.LoadXml(xml, "Main");
    headless.RunFrames(1);
    return loaded;
  }
  Engine::Headless headless;
  const std::string xml = TestRoom::ItemSceneXml(ROOM);
};

void BuildInventoryAndItemWindow(benchmark::State& state) {
  Stage stage;
  for (auto _ : state)
    if (!stage.Load()) state.SkipWithError("the scene did not load");
}
BENCHMARK(BuildInventoryAndItemWindow)->Unit(benchmark::kMillisecond);

void CombineThroughTheSaveToTheFrame(benchmark::State& state) {
  Stage stage;
  // A folder of its own: what the game keeps beside its save (sprite bounds, pictures) goes there too.
  const auto folder = std::filesystem::temp_directory_path() / ("karv-items-bench-" + std::to_string(::getpid()));
  const auto file = folder / "prefs.json";
  Engine::Preferences::Open(file.string());
  Engine::Renderer renderer;
  for (auto _ : state) {
    state.PauseTiming();
    Engine::Preferences::DeleteAll();
    stage.Load();
    Karv::RoomModel& model = *TestRoom::LoadedModel();
    model.GetItem("Key", "GetItemKey", "");
    model.GetItem("Coin", "GetItemCoin", "");
    model.ShowItem("Key");
    model.itemSelected.SetValue("Coin");
    stage.headless.RunFrames(1);
    renderer.Render();
    state.ResumeTiming();
    if (!stage.headless.Tap("Canvas/Stage/ItemView/Key/Base") || model.GetItemCount("Lamp") != 1)
      state.SkipWithError("the key and the coin did not combine");
    renderer.RenderIfChanged();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(CombineThroughTheSaveToTheFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
