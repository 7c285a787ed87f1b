// The paint room's scene "Main": building it with its 27 faces, 13 code locks and the item close-ups
// (every view initialised, the first frame run), and drawing one face of it at 720 x 1280 (the
// pictures already rasterised, as on every frame after the first), and drawing one item close-up;
// and the faces, locks and close-ups that change as the game goes on, drawn as the player finds them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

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

// A screen as the player finds it further on: the flags set, the temperature and the door's coat,
// then the face moved to and the close-up or the lock opened over it ("" for none).
struct Played {
  const char* name;
  std::vector<Flags> flags;
  int temperature;
  int doorPaintState;
  Faces face;
  const char* item;
  const char* lock;
};

const std::vector<Played>& PlayedScreens() {
  static const std::vector<Played> screens = {
      {"DoorTemperatureLow", {}, AirConditionerTemperature::LOW, DoorPaintState::TEMPERATURE, Faces::Door, "", ""},
      {"DoorTemperatureHigh", {}, AirConditionerTemperature::HIGH, DoorPaintState::TEMPERATURE, Faces::Door, "", ""},
      {"SubRoomWhiteOpened",
       {Flags::PutItemLightSwitch, Flags::FluorescenceInputUnlocked},
       AirConditionerTemperature::LOW,
       DoorPaintState::TEMPERATURE,
       Faces::SubRoomWhite,
       "",
       ""},
      {"DeskCardFallen",
       {Flags::PutBatteries, Flags::AirConditionerPowerOn},
       AirConditionerTemperature::MIDDLE,
       DoorPaintState::TEMPERATURE,
       Faces::Desk,
       "",
       ""},
      {"RemoteFront",
       {Flags::PutBatteries},
       AirConditionerTemperature::HIGH,
       DoorPaintState::TEMPERATURE,
       Faces::Desk,
       "Remote",
       ""},
      {"BoxShelfOpened",
       {Flags::HistoryInputUnlocked, Flags::TabletPenInputUnlocked},
       AirConditionerTemperature::MIDDLE,
       DoorPaintState::TEMPERATURE,
       Faces::BoxShelf,
       "",
       ""},
      {"HistoryInput",
       {},
       AirConditionerTemperature::MIDDLE,
       DoorPaintState::TEMPERATURE,
       Faces::BoxShelf,
       "",
       "HistoryInput"},
      {"TabletPenInput",
       {},
       AirConditionerTemperature::MIDDLE,
       DoorPaintState::TEMPERATURE,
       Faces::BoxShelf,
       "",
       "TabletPenInput"},
      {"BrushInput",
       {},
       AirConditionerTemperature::MIDDLE,
       DoorPaintState::TEMPERATURE,
       Faces::WallShelf,
       "",
       "BrushInput"},
      {"FluorescenceInput",
       {},
       AirConditionerTemperature::LOW,
       DoorPaintState::TEMPERATURE,
       Faces::SubRoomWhite,
       "",
       "FluorescenceInput"},
      {"PictogramInput",
       {},
       AirConditionerTemperature::MIDDLE,
       DoorPaintState::BLUE,
       Faces::SubRoomBlue,
       "",
       "PictogramInput"},
  };
  return screens;
}

void DrawAsPlayed(benchmark::State& state) {
  const Played& screen = PlayedScreens()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(screen.name);
  Stage stage;
  if (!stage.Load()) state.SkipWithError("the room scene did not load");
  Karv::RoomModel* model = PaintTest::LoadedModel();
  if (!model) {
    state.SkipWithError("no room model");
    return;
  }
  model->tutorialVisible.SetValue(false);
  for (Flags flag : screen.flags) model->SetFlag(flag);
  model->SetCustom(CustomFlags::AirConditionerTemperature, screen.temperature);
  model->SetCustom(CustomFlags::DoorPaintState, screen.doorPaintState);
  model->MoveFace(screen.face);
  stage.headless.RunFrames(2);
  if (*screen.item) model->ShowItem(screen.item);
  if (*screen.lock) model->inputViewed.SetValue(screen.lock);
  stage.headless.RunFor(1);
  Engine::Renderer renderer;
  renderer.Render();
  for (auto _ : state) renderer.Render();
}
BENCHMARK(DrawAsPlayed)->DenseRange(0, static_cast<int>(PlayedScreens().size()) - 1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
