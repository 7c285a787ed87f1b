// One whole frame of the room scene drawn while the door face (in a few of its states) or the white
// sub-room is shown: the budget is 6 ms a frame at 720 x 1280, sprites already rasterised.
#include <benchmark/benchmark.h>

#include "rooms/paint/gadgets/PaintFadeMaterial.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Headless.h"
#include "karv/state/LoadedRoomModel.h"
#include "karv/state/RoomModel.h"
#include "karv/settings/GameSettings.h"
#include "rooms/paint/content/Enums.h"

namespace {

using namespace Paint;

Karv::RoomModel* LoadedModel() { return Karv::LoadedRoomModel(); }

enum Shown { DOOR_UNPAINTED, DOOR_RED, DOOR_DARK_OPEN, WHITE_ROOM };

void BM_DrawFace(benchmark::State& state) {
  Engine::Log::SetEcho(false);
  Engine::Assets::SetRoot(GAME_ASSETS_DIR);
  Engine::Headless stage;
  Karv::GameSettings::load = false;
  if (!stage.LoadScene("Main")) {
    state.SkipWithError("no room scene");
    return;
  }
  stage.RunFor(0.5);
  Karv::RoomModel* model = LoadedModel();
  if (!model) {
    state.SkipWithError("no room model");
    return;
  }
  switch (state.range(0)) {
    case DOOR_RED:
      model->SetCustom(CustomFlags::DoorPaintState, DoorPaintState::RED);
      model->MoveFace(Faces::WallExit);
      model->MoveFace(Faces::Door);
      break;
    case DOOR_DARK_OPEN:
      model->SetFlag(Flags::PutItemLightSwitch);
      stage.Tap("Canvas/Stage/RoomView/Door/SwitchRect");
      stage.Tap("Canvas/Stage/RoomView/Door/DoorRect");
      stage.RunFor(0.2);
      break;
    case WHITE_ROOM: model->MoveFace(Faces::SubRoomWhite); break;
    default: break;
  }
  stage.RunFrames(2);
  Engine::Renderer renderer;
  RegisterPaintFadeMaterial(renderer.Materials());
  renderer.Render();  // rasterises the sprites once
  for (auto _ : state) {
    renderer.Render();
    benchmark::DoNotOptimize(renderer.Pixels());
  }
}

BENCHMARK(BM_DrawFace)
    ->Arg(DOOR_UNPAINTED)
    ->Arg(DOOR_RED)
    ->Arg(DOOR_DARK_OPEN)
    ->Arg(WHITE_ROOM)
    ->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
