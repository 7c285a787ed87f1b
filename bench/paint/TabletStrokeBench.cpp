// A finger drawing on the tablet with the pen held: the frame after the stroke's 100th point, the
// input handled, the frame run and the whole window redrawn at 720 x 1280 with the 100-point line on
// the sheet. The stroke's first 99 points are laid outside the timing, a new stroke each iteration.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Headless.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/LineRenderer.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "tests/karv/testing/PastTheTitle.h"
#include "tests/rooms/paint/PaintRoom.h"

namespace {

using namespace Paint;

constexpr int STROKE_POINTS = 100;

void DrawTabletStroke(benchmark::State& state) {
  Engine::Log::SetEcho(false);
  Engine::Assets::SetRoot(GAME_ASSETS_DIR);
  Engine::Headless headless{720, 1280};
  // A continued game with the history lock open and the pen held, its consent given on an earlier
  // run: nothing over the tablet.
  Engine::TempDir dir{"karv-bench-tablet"};
  Engine::Preferences::Open((dir / "prefs.json").string());
  for (Flags flag : {Flags::First, Flags::DoorPaintedTemperature, Flags::HistoryInputUnlocked, Flags::GetItemTabletPen})
    Engine::Preferences::SetInt(Karv::NameOf(flag), 1);
  Engine::Preferences::SetInt(Karv::NameOf(Items::TabletPen) + Karv::RoomModel::NUMBER_SUFFIX, 1);
  Engine::Preferences::SetInt("DoorPaintState_custom", DoorPaintState::TEMPERATURE);
  Engine::Preferences::Save();
  KarvTest::PassTheTitle();
  if (!PaintTest::LoadRoomScene(headless, true)) {
    state.SkipWithError("the room scene did not load");
    return;
  }
  Karv::RoomModel* model = PaintTest::LoadedModel();
  model->tutorialVisible.SetValue(false);
  model->itemSelected.SetValue(Karv::NameOf(Items::TabletPen));
  // Past the scene's opening fade, which holds input.
  headless.RunFor(3);
  model->MoveFace(Faces::Tablet);
  headless.RunFor(0.5);
  const std::string sheetPath = std::string("Canvas/Stage/RoomView/Tablet/") + NMTablet::tabletPenHintCanvas;
  Engine::SceneObject* sheet = Engine::Headless::Find(sheetPath);
  if (!sheet || !sheet->ActiveInHierarchy()) {
    state.SkipWithError("the tablet's sheet is not shown");
    return;
  }
  auto* line = sheet->GetComponent<Engine::LineRenderer>();
  const Engine::Rect b = sheet->Rect().WorldBounds();
  // A stroke across the sheet, left to right, rising and falling in a zigzag; every step is longer
  // than the input's drag threshold, so each move is a point.
  const auto at = [&b](int i) {
    const float t = static_cast<float>(i) / STROKE_POINTS;
    return Engine::Vector2{b.x + b.width * (0.05f + 0.9f * t), b.y + b.height * ((i % 2) ? 0.45f : 0.55f)};
  };
  Engine::Renderer renderer;
  renderer.Render();
  for (auto _ : state) {
    state.PauseTiming();
    Engine::Input::PointerDown(at(0));
    headless.RunFrames(1);
    // A finger moves once a frame, as the input takes it, until the new stroke (which replaces the
    // last one at its first move) has 99 points.
    int i = 1;
    do {
      Engine::Input::PointerMove(at(i++));
      headless.RunFrames(1);
    } while ((i <= 2 || line->PointCount() < STROKE_POINTS - 1) && i < 2 * STROKE_POINTS);
    state.ResumeTiming();
    Engine::Input::PointerMove(at(i));
    headless.RunFrames(1);
    renderer.Render();
    state.PauseTiming();
    if (line->PointCount() != STROKE_POINTS) {
      state.SkipWithError(("the stroke drew " + std::to_string(line->PointCount()) + " points").c_str());
      break;
    }
    Engine::Input::PointerUp(at(i));
    // The stroke ends as a player's would, before the next finger comes down.
    headless.RunFor(0.2);
    state.ResumeTiming();
  }
}
BENCHMARK(DrawTabletStroke)->Unit(benchmark::kMillisecond);

}  // namespace
