// The paint room's scene "Main": building it with its 27 faces, 13 code locks and the item close-ups
// (every view initialised, the first frame run), and drawing one face of it at 720 x 1280 (the
// pictures already rasterised, as on every frame after the first), and drawing one item close-up.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Headless.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "tests/rooms/paint/PaintRoom.h"

namespace {

using namespace Paint;

struct Stage {
  Stage() {
    Engine::Log::SetEcho(false);
    Engine::Assets::SetRoot(GAME_ASSETS_DIR);
  }
  bool Load() { return PaintTest::LoadRoomScene(headless); }
  Engine::Headless headless{720, 1280};
};

void BuildRoomScene(benchmark::State& state) {
  Stage stage;
  // The manager set is made by the first room scene of a run and kept after: not part of a build.
  if (!stage.Load()) state.SkipWithError("the room scene did not load");
  for (auto _ : state) {
    if (!stage.Load()) state.SkipWithError("the room scene did not load");
  }
}
BENCHMARK(BuildRoomScene)->Unit(benchmark::kMillisecond);

void DrawFace(benchmark::State& state) {
  const Faces face = static_cast<Faces>(state.range(0));
  state.SetLabel(Karv::NameOf(face));
  Stage stage;
  if (!stage.Load()) state.SkipWithError("the room scene did not load");
  Karv::RoomModel* model = PaintTest::LoadedModel();
  if (!model) {
    state.SkipWithError("no room model");
    return;
  }
  model->MoveFace(Karv::NameOf(face));
  stage.headless.RunFrames(2);
  Engine::SceneObject* shown = Engine::Headless::Find("Canvas/Stage/RoomView/" + Karv::NameOf(face));
  if (!shown || !shown->ActiveInHierarchy()) {
    state.SkipWithError("the face is not shown");
    return;
  }
  Engine::Renderer renderer;
  renderer.Render();
  for (auto _ : state) renderer.Render();
}
BENCHMARK(DrawFace)->DenseRange(0, static_cast<int>(Faces::DoorPanel))->Unit(benchmark::kMillisecond);

// One item's close-up open over the door, the item held, drawn at 720 x 1280.
void DrawCloseUp(benchmark::State& state) {
  const Items item = static_cast<Items>(state.range(0));
  const std::string name = Karv::NameOf(item);
  state.SetLabel(name);
  Stage stage;
  if (!stage.Load()) state.SkipWithError("the room scene did not load");
  Karv::RoomModel* model = PaintTest::LoadedModel();
  if (!model) {
    state.SkipWithError("no room model");
    return;
  }
  model->SetNumber(name + Karv::RoomModel::NUMBER_SUFFIX, 1);
  model->ShowItem(name);
  stage.headless.RunFrames(2);
  Engine::Renderer renderer;
  renderer.Render();
  for (auto _ : state) renderer.Render();
}
BENCHMARK(DrawCloseUp)
    ->DenseRange(0, static_cast<int>(Karv::ValuesOf<Items>().size()) - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
