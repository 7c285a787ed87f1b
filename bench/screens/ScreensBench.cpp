// The title scene from its load to its first drawn frame (the manager set made, the consent checked,
// the statistics request sent but not waited for), and one tap on a code lock's button through the
// checker to the redrawn frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Device.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Headless.h"
#include "karv/state/RoomModel.h"
#include "karv/settings/KarvSettingManager.h"
#include "karv/settings/PrefsManager.h"
#include "tests/karv/testroom/TestRoom.h"
#include "tests/karv/testroom/TestRoomItems.h"
#include "tests/karv/testroom/TestRoomLocks.h"

namespace {

// A first start on an English device that accepted the ads before, against a statistics server that
// is not there: nothing the title asks for on the network can hold its first frame.
void TitleToFirstFrame(benchmark::State& state) {
  Engine::Log::SetEcho(false);
  Engine::Headless stage;
  Engine::Assets::SetRoot(TestRoom::JoinedAssetFolder());
  auto device = std::make_unique<Engine::RecordingDevice>();
  device->language = "en";
  Engine::Device::Set(std::move(device));
  Karv::PrefsManager::SavePolicyAccepted();
  Karv::KarvSettings settings = Karv::KarvSettingManager::GetSettings();
  settings.host = "127.0.0.1:1";
  Karv::KarvSettingManager::SetSettings(settings);
  for (auto _ : state) {
    // Every round draws with a new renderer, as a process just started would.
    Engine::Renderer renderer;
    if (!Engine::SceneManager::LoadScene("Title")) state.SkipWithError("the title did not load");
    stage.RunFrames(1);
    renderer.Render();
  }
}
BENCHMARK(TitleToFirstFrame)->Unit(benchmark::kMillisecond);

void CodeLockTapToFrame(benchmark::State& state) {
  Engine::Log::SetEcho(false);
  Engine::Headless stage;
  Engine::Assets::SetRoot(TestRoom::AssetFolder());
  Engine::SceneManager::DontDestroyOnLoad(TestRoom::LoadManagers()->Roots().front().get());
  if (!stage.LoadXml(TestRoom::LOCK_SCENE_XML, "Main")) state.SkipWithError("the lock scene did not load");
  Karv::RoomModel* model = TestRoom::LoadedModel();
  if (!model) {
    state.SkipWithError("no room model");
    return;
  }
  model->ShowInputView(TestRoom::PANEL_LOCK);
  stage.RunFor(0.5);
  Engine::Renderer renderer;
  renderer.Render();
  // The second wheel alone turns: every turn is checked, none opens the lock.
  for (auto _ : state) {
    if (!stage.Tap("Canvas/Stage/InputView/PanelLock/Wheels/Unit1/NumberUpButton"))
      state.SkipWithError(stage.Error().c_str());
    renderer.RenderIfChanged();
  }
}
BENCHMARK(CodeLockTapToFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
