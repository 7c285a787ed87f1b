// The stencil faces drawn at 720 x 1280, their pictures already rasterised (every frame after the
// first): the stand with the sheet sprayed through the stencil, the stand with its rotation chooser
// open, the desk close-up and the desk wall showing the same sheet, the spray can's close-up, and the
// stencil lock open over the wall shelf.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Headless.h"
#include "karv/settings/GameSettings.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "tests/karv/testing/PastTheTitle.h"
#include "tests/rooms/paint/PaintRoom.h"

namespace {

using namespace Paint;

enum class Shown { SprayedStand, Chooser, DeskZoom, Desk, SprayCan, StencilLock };
const char* const LABELS[] = {"DeskStencil sprayed", "DeskStencil chooser", "DeskZoom sprayed",
                              "Desk sprayed",        "DeskSpray",           "StencilInput"};

void DrawStencilFace(benchmark::State& state) {
  const auto shown = static_cast<Shown>(state.range(0));
  state.SetLabel(LABELS[state.range(0)]);
  Engine::Log::SetEcho(false);
  Engine::Assets::SetRoot(GAME_ASSETS_DIR);
  Engine::Preferences::OpenInMemory();
  // A game continued with the stencil and its note held and the sheet sprayed in the note's turn.
  PaintTest::WriteSavedGame({Flags::First, Flags::GetItemStencil, Flags::GetItemStencilHint, Flags::StencilHintShown},
                            {{Items::Stencil, 1}, {Items::StencilHint, 1}}, DoorPaintState::NONE);
  Engine::Preferences::SetInt(Karv::NameOf(CustomFlags::StencilSprayPainted) + Karv::RoomModel::CUSTOM_SUFFIX, 1 << 3);
  KarvTest::PassTheTitle();
  Engine::Headless stage{720, 1280};
  Karv::RoomModel* model = PaintTest::LoadRoomScene(stage, true) ? PaintTest::LoadedModel() : nullptr;
  if (!model) {
    state.SkipWithError("the room scene did not load");
    return;
  }
  model->tutorialVisible.SetValue(false);
  switch (shown) {
    case Shown::SprayedStand: model->MoveFace(Faces::DeskStencil); break;
    case Shown::Chooser:
      model->MoveFace(Faces::DeskStencil);
      stage.RunFrames(2);
      model->itemSelected.SetValue(Karv::NameOf(Items::Stencil));
      if (!stage.Tap("Canvas/Stage/RoomView/DeskStencil/" + std::string(NMDeskStencil::stencilRect)))
        state.SkipWithError("the paper took no tap");
      break;
    case Shown::DeskZoom: model->MoveFace(Faces::DeskZoom); break;
    case Shown::Desk: model->MoveFace(Faces::Desk); break;
    case Shown::SprayCan: model->MoveFace(Faces::DeskSpray); break;
    case Shown::StencilLock:
      model->MoveFace(Faces::WallShelf);
      model->ShowInputView(InputViews::StencilInput);
      break;
  }
  // Past the fades and the caption, so that every frame draws the same picture.
  stage.RunFor(6);
  Engine::Renderer renderer;
  renderer.Render();
  for (auto _ : state) renderer.Render();
  Engine::Preferences::OpenInMemory();
  Karv::GameSettings::load = false;
}
BENCHMARK(DrawStencilFace)->DenseRange(0, static_cast<int>(Shown::StencilLock))->Unit(benchmark::kMillisecond);

}  // namespace
