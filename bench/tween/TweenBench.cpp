// One frame of the tween manager with 1,000 tweens running. Target: at most 0.2 ms per frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"

using namespace Engine;

namespace {

struct Stage {
  Scene* scene = nullptr;
  std::vector<SceneObject*> objects;
  explicit Stage(int count) {
    Time::Reset();
    Time::SetTargetFrameRate(60);
    scene = World::AddScene(std::make_unique<Scene>("Bench"));
    for (int i = 0; i < count; ++i) objects.push_back(scene->CreateRoot("Object" + std::to_string(i)));
  }
  ~Stage() {
    TweenManager::KillAll();
    World::Clear();
  }
};

void Frame(benchmark::State& state) {
  for (auto _ : state) {
    Time::Advance(Time::FrameStepNanos());
    TweenManager::Update();
  }
  state.counters["tweens"] = TweenManager::PlayingCount();
}

}  // namespace

// The game's mix: fades, moves, linked blinks, punches and value tweens, all looping so that the
// count stays at 1,000 for the whole run.
void BM_ThousandMixedTweensPerFrame(benchmark::State& state) {
  Stage stage(1000);
  std::vector<float> values(200);
  for (int i = 0; i < 1000; ++i) {
    SceneObject* o = stage.objects[i];
    switch (i % 5) {
      case 0: Tweens::Fade(o->AddComponent<CanvasGroup>(), 0.2f, 0.5f)->SetLoops(-1, LoopType::Yoyo); break;
      case 1: Tweens::MoveAnchored(o, Vector2(100, 50), 1.0f)->SetLoops(-1); break;
      case 2: Tweens::Rotate(o, 90, 0.75f)->SetLoops(-1)->SetLink(o); break;
      case 3: Tweens::PunchPosition(o, Vector2(15, 0), 0.5f)->SetLoops(-1); break;
      case 4: Tweens::Value(0, 1, 2.0f, [&values, i](float v) { values[i / 5] = v; })->SetLoops(-1); break;
    }
  }
  Frame(state);
}
BENCHMARK(BM_ThousandMixedTweensPerFrame)->Unit(benchmark::kMicrosecond);

// 100 blinking sequences of ten pieces each: 1,000 pieces driven through their sequences.
void BM_HundredSequencesOfTenPiecesPerFrame(benchmark::State& state) {
  Stage stage(100);
  for (SceneObject* o : stage.objects) {
    auto* group = o->AddComponent<CanvasGroup>();
    SequencePtr s = Tweens::Sequence();
    for (int k = 0; k < 5; ++k) {
      s->Append(Tweens::Fade(group, 0.3f, 0.1f));
      s->AppendCallback([group] { group->SetInteractable(!group->Interactable()); });
    }
    s->SetLoops(-1)->SetLink(o);
  }
  Frame(state);
}
BENCHMARK(BM_HundredSequencesOfTenPiecesPerFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
