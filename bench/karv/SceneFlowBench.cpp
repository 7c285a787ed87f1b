// The room scene's set-up: building the test room's scene with every view initialised by its
// container, and the switch from the loading screen into the room up to the frame the curtain
// starts to open (its own 0.2 s fade left out). Both on the headless stage's virtual clock.
#include <benchmark/benchmark.h>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Headless.h"
#include "tests/karv/flow/FlowAssets.h"

namespace {

constexpr const char* EMPTY_SCENE = R"(<scene><object name="Empty"/></scene>)";

struct FlowStage {
  FlowStage() : assets(true, "flow_bench") {
    Engine::Log::SetEcho(false);
    Engine::Assets::SetRoot(assets.Path());
  }
  Flow::AssetFolder assets;
  Engine::Headless stage;
};

void BuildTestRoomScene(benchmark::State& state) {
  FlowStage flow;
  for (auto _ : state) {
    if (!Engine::SceneManager::LoadScene("Main")) state.SkipWithError("the test room's scene cannot be loaded");
    state.PauseTiming();
    flow.stage.LoadXml(EMPTY_SCENE, "Empty");
    state.ResumeTiming();
  }
}
BENCHMARK(BuildTestRoomScene)->Unit(benchmark::kMillisecond);

void LoadingToMainWithCurtain(benchmark::State& state) {
  FlowStage flow;
  for (auto _ : state) {
    state.PauseTiming();
    flow.stage.LoadScene("Loading");
    state.ResumeTiming();
    // The loading screen's first frame asks for the room, which is built in the background and
    // switched to between frames.
    int frames = 0;
    while (Engine::SceneManager::ActiveSceneName() != "Main" && frames++ < 10) flow.stage.RunFrames(1);
    flow.stage.RunFrames(1);  // the room's first frame: the curtain starts to open
    if (Engine::SceneManager::ActiveSceneName() != "Main") state.SkipWithError("the room scene was not reached");
  }
}
BENCHMARK(LoadingToMainWithCurtain)->Unit(benchmark::kMillisecond);

}  // namespace
