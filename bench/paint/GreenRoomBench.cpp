// The faces and close-ups of the room's last steps drawn at 720 x 1280 as the player sees them late
// in the game (the pictures already rasterised, as on every frame after the first): the green room
// with its lock box open, the crayon lock, the crayon box filled and its end view, the crayons, the
// exit sign, and the door with the pictogram sprayed on it.
#include <benchmark/benchmark.h>

#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Headless.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/gadgets/PaintFadeMaterial.h"
#include "tests/rooms/paint/PaintRoom.h"

namespace {

using namespace Paint;

struct View {
  const char* name;
  std::vector<std::string> shows;  // what the model is asked to show, in order: a face, an item, a lock
};

const View VIEWS[] = {
    {"SubRoomGreen", {"face:SubRoomGreen"}},
    {"CrayonInput", {"face:SubRoomGreen", "input:CrayonInput"}},
    {"CrayonBox", {"item:CrayonBox"}},
    {"CrayonBoxSide", {"item:CrayonBox", "tap:Canvas/Stage/ItemView/CrayonBox/Base/SideRect"}},
    {"Crayons", {"item:Crayons"}},
    {"WallPictogram", {"face:WallPictogram"}},
    {"DoorPictogram", {"face:Door"}},
};

void DrawLateView(benchmark::State& state) {
  const View& view = VIEWS[state.range(0)];
  state.SetLabel(view.name);
  Engine::Log::SetEcho(false);
  Engine::Assets::SetRoot(GAME_ASSETS_DIR);
  Engine::Headless headless{720, 1280};
  Engine::Preferences::OpenInMemory();
  Engine::Preferences::DeleteAll();
  const bool pictogram = std::string(view.name) == "DoorPictogram";
  std::vector<Flags> flags{Flags::First, Flags::DoorPaintedGreen, Flags::GetItemCrayonBox, Flags::GetItemCrayons,
                           Flags::PutItemCrayons};
  if (pictogram) flags.push_back(Flags::DoorPaintedPictogram);
  PaintTest::WriteSavedGame(flags, {{Items::CrayonBox, 1}, {Items::Crayons, 1}, {Items::Screwdriver, 1}},
                            DoorPaintState::GREEN);
  if (!PaintTest::LoadRoomScene(headless, true)) {
    state.SkipWithError("the room scene did not load");
    return;
  }
  Karv::RoomModel* model = PaintTest::LoadedModel();
  for (const std::string& show : view.shows) {
    const std::string what = show.substr(show.find(':') + 1);
    if (show.rfind("face:", 0) == 0) model->MoveFace(what);
    if (show.rfind("item:", 0) == 0) model->ShowItem(what);
    if (show.rfind("input:", 0) == 0) model->ShowInputView(what);
    if (show.rfind("tap:", 0) == 0 && !headless.Tap(what)) state.SkipWithError(headless.Error().c_str());
    headless.RunFrames(2);
  }
  headless.RunFor(1);
  Engine::Renderer renderer;
  Paint::RegisterPaintFadeMaterial(renderer.Materials());
  renderer.Render();
  for (auto _ : state) renderer.Render();
}
BENCHMARK(DrawLateView)->DenseRange(0, static_cast<int>(std::size(VIEWS)) - 1)->Unit(benchmark::kMillisecond);

}  // namespace
