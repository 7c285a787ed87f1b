// Drawing a full portrait stage: 30 SVG sprites and 5 multi-line texts, once the caches are warm
// (the target is at most 4 ms a frame on one core), the same with cold caches, and 60 idle frames
// (which must draw nothing).
#include <benchmark/benchmark.h>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/SurfaceCache.h"
#include "engine/render/SvgLibrary.h"
#include "engine/render/TextLayouts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

// BuildStage indexes this array directly for its five texts, so it must keep at least five
// entries. The mix of Japanese, English and inline style tags makes the text layout handle both
// scripts and styled runs.
const char* PARAGRAPHS[] = {
    "ドアに赤いペンキを塗った。<b>扉</b>の向こうに小さな部屋が見える。",
    "The drawer is locked. A <color=#e0703a>four-digit</color> code is needed to open it.",
    "棚の上に青い缶がある。ふたは固く閉まっていて、手では開けられない。",
    "Painted the door <i>light blue</i>. Something behind it changed colour as well.",
    "ヒント：カレンダーの日付と絵の具の数を見比べてみよう。",
};

// Starts from an emptied world, so each benchmark draws the same scene whatever ran before it. The
// scene stays in the global World for the caller, which clears it when done.
void BuildStage() {
  World::Clear();
  Screen::SetSize(720, 1280);
  Assets::SetRoot(PROJECT_SOURCE_TREE "/tests/engine/render/data");
  Scene* scene = World::AddScene(std::make_unique<Scene>("Bench"));
  // As in the game's scenes: a canvas fitted to the screen, the stage stretched inside it.
  SceneObject* canvas = scene->CreateRoot("Canvas");
  canvas->AddComponent<CanvasScaler>();
  SceneObject* stage = canvas->AddChild("Stage");
  stage->Rect().SetAnchors({0, 0}, {1, 1});
  stage->Rect().SetSizeDelta({0, 0});
  stage->AddComponent<CanvasGroup>();
  // The modulus in the loop below must match this list's length of seven. With 30 sprites the
  // first two entries are used five times and the others four, mostly at differing sizes.
  const char* sprites[] = {"art/door.svg#Wall",  "art/door.svg#Base",   "art/door.svg#PaintRed", "art/quadrants.svg",
                           "art/shapes.svg#Red", "art/shapes.svg#Blue", "art/shapes.svg"};
  for (int i = 0; i < 30; ++i) {
    SceneObject* o = stage->AddChild("Sprite" + std::to_string(i));
    auto& r = o->Rect();
    // Anchors and pivot share the zero corner, so the anchored position is a plain offset from
    // that corner of the stage.
    r.SetAnchors({0, 0}, {0, 0});
    r.SetPivot({0, 0});
    if (i == 0) {
      r.SetAnchoredPosition({0, 190});
      r.SetSizeDelta({720, 900});  // the face
    } else {
      // Multipliers and remainders scatter the sprites without a random source, so every run draws
      // the same layout. Sprite 7 lands at x 79, y 217 and measures 199 by 171.
      r.SetAnchoredPosition({static_cast<float>((i * 97) % 600), static_cast<float>(200 + (i * 131) % 900)});
      r.SetSizeDelta({static_cast<float>(80 + (i * 37) % 140), static_cast<float>(80 + (i * 53) % 140)});
    }
    o->AddComponent<Image>()->SetSprite(sprites[i % 7]);
  }
  for (int i = 0; i < 5; ++i) {
    SceneObject* o = stage->AddChild("Text" + std::to_string(i));
    auto& r = o->Rect();
    r.SetAnchors({0, 0}, {0, 0});
    r.SetPivot({0, 0});
    // A step of 240 with a height of 160 leaves 80 between texts; the last one spans 1020 to 1180,
    // inside the 1280 of the screen.
    r.SetAnchoredPosition({40, static_cast<float>(60 + i * 240)});
    r.SetSizeDelta({460, 160});
    auto* text = o->AddComponent<Text>();
    text->SetText(PARAGRAPHS[i]);
    text->SetFontSize(30);
  }
}

void BM_DrawStageWarm(benchmark::State& state) {
  Log::SetEcho(false);
  BuildStage();
  Renderer renderer;
  // This untimed draw fills the caches, so the loop measures warm frames only.
  renderer.Render();
  for (auto _ : state) {
    // Nothing in the scene changes between iterations, so the change is announced by hand.
    World::MarkChanged();
    renderer.Render();
    benchmark::DoNotOptimize(renderer.Pixels());
  }
  state.counters["cached_surfaces"] = static_cast<double>(renderer.Cache().Count());
  World::Clear();
}
BENCHMARK(BM_DrawStageWarm)->Unit(benchmark::kMillisecond);

void BM_DrawStageCold(benchmark::State& state) {
  Log::SetEcho(false);
  BuildStage();
  for (auto _ : state) {
    state.PauseTiming();
    // The SVG library and text layouts are shared instances that outlive a renderer, so a new
    // renderer alone would not give a cold start. The scene itself is kept.
    SvgLibrary::Instance().Clear();
    TextLayouts::Instance().Clear();
    auto renderer = std::make_unique<Renderer>();
    state.ResumeTiming();
    renderer->Render();
    benchmark::DoNotOptimize(renderer->Pixels());
  }
  World::Clear();
}
BENCHMARK(BM_DrawStageCold)->Unit(benchmark::kMillisecond);

void BM_SixtyIdleFrames(benchmark::State& state) {
  Log::SetEcho(false);
  BuildStage();
  Renderer renderer;
  // Draws the freshly built stage once, so that the idle frames start with nothing left to draw.
  renderer.Render();
  std::int64_t draws = 0;
  for (auto _ : state) {
    // Counting from here leaves the first draw out of the total.
    std::int64_t before = renderer.DrawCount();
    for (int frame = 0; frame < 60; ++frame) {
      // One frame stepped by hand: the clock moves before the components update, and rendering
      // comes last so it sees whatever they changed.
      Time::Advance(Time::FrameStepNanos());
      World::UpdateComponents();
      World::FlushDestroyed();
      renderer.RenderIfChanged();
    }
    draws += renderer.DrawCount() - before;
  }
  // Anything but 0 means an idle stage costs a redraw.
  state.counters["draws"] = static_cast<double>(draws);
  World::Clear();
}
BENCHMARK(BM_SixtyIdleFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
