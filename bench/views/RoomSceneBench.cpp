// The test room on screen: building its scene with every view initialised (faces, regions,
// bindings, the input window), and one tap that picks up an item, through the durable save to the
// redrawn frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Headless.h"
#include "tests/karv/testroom/TestRoom.h"
#include "tests/karv/testroom/TestRoomViews.h"

namespace {

// A headless stage with the room's managers kept across scene loads.
struct Stage {
  Stage() {
    Engine::Log::SetEcho(false);
    Engine::Assets::SetRoot(TestRoom::AssetFolder());
    Engine::Scene* managers = TestRoom::LoadManagers();
    Engine::SceneManager::DontDestroyOnLoad(managers->Roots().front().get());
  }
  Engine::Headless headless;
};

void BuildRoomScene(benchmark::State& state) {
  Stage stage;
  for (auto _ : state) {
    if (!stage.headless.LoadXml(TestRoom::VIEWS_SCENE_XML, "Main")) state.SkipWithError("the scene did not load");
    stage.headless.RunFrames(1);
  }
}
BENCHMARK(BuildRoomScene)->Unit(benchmark::kMillisecond);

void PickUpThroughTheSaveToTheFrame(benchmark::State& state) {
  Stage stage;
  // A folder of its own: what the game keeps beside its save (sprite bounds, pictures) goes there too.
  const auto folder = std::filesystem::temp_directory_path() / ("karv-views-bench-" + std::to_string(::getpid()));
  const auto file = folder / "prefs.json";
  Engine::Preferences::Open(file.string());
  Engine::Renderer renderer;
  for (auto _ : state) {
    state.PauseTiming();
    Engine::Preferences::DeleteAll();
    stage.headless.LoadXml(TestRoom::VIEWS_SCENE_XML, "Main");
    stage.headless.RunFrames(1);
    stage.headless.Tap("Canvas/Stage/RoomView/Front/Box");
    renderer.Render();
    state.ResumeTiming();
    if (!stage.headless.Tap("Canvas/Stage/RoomView/Front/BoxOpened/Key")) state.SkipWithError("the key was not taken");
    renderer.RenderIfChanged();
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(PickUpThroughTheSaveToTheFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
