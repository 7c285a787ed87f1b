#include "engine/tween/TweenManager.h"
#include "engine/core/Reset.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace Engine {

namespace {
struct ManagerState {
  std::vector<TweenPtr> tweens;  // owned directly, in the order they were made
  std::vector<TweenPtr> toRelease;
  bool updating = false;
  int callbackDepth = 0;
  std::int64_t overshoot = 0;
  Ease defaultEase = Ease::OutQuad;
  std::mt19937 random{5489u};
};

ManagerState& State() {
  // Never destroyed: tweens still alive at exit hold callbacks into objects that static
  // destruction may already have taken down.
  static ManagerState* state = new ManagerState;
  return *state;
}

bool Owned(const Tween& t) { return t.IsActive() && !t.IsNested(); }
}  // namespace

std::int64_t& TweenManager::Overshoot() { return State().overshoot; }
int& TweenManager::CallbackDepth() { return State().callbackDepth; }

void TweenManager::Add(const TweenPtr& tween) {
  if (!tween || !tween->IsActive()) return;
  ManagerState& s = State();
  tween->lastClock = tween->ClockNow() - (s.callbackDepth > 0 ? s.overshoot : 0);
  s.tweens.push_back(tween);
}

void TweenManager::Update() {
  ManagerState& s = State();
  if (s.updating) return;  // a callback called Update again
  s.updating = true;
  const std::int64_t game = Time::GameNanos();
  const std::int64_t real = Time::RealNanos();
  // Tweens made during this pass start counting from now; they are not advanced until the next
  // frame. The vector only grows during the pass, so the pointers stay valid.
  const std::size_t count = s.tweens.size();
  for (std::size_t i = 0; i < count; ++i) {
    Tween* t = s.tweens[i].get();
    if (!Owned(*t)) continue;
    t->FrameUpdate(game, real);
  }
  s.updating = false;
  s.overshoot = 0;
  ReleaseWhenSafe();
}

void TweenManager::QueueRelease(const TweenPtr& tween) {
  if (tween) State().toRelease.push_back(tween);
  ReleaseWhenSafe();
}

void TweenManager::ReleaseWhenSafe() {
  ManagerState& s = State();
  if (s.updating || s.callbackDepth > 0) return;
  Compact();
  // Releasing may run destructors of captured objects, which may kill further tweens.
  while (!s.toRelease.empty()) {
    std::vector<TweenPtr> batch;
    batch.swap(s.toRelease);
    for (auto& t : batch) t->Release();
  }
}

void TweenManager::Compact() {
  auto& v = State().tweens;
  v.erase(std::remove_if(v.begin(), v.end(), [](const TweenPtr& t) { return !Owned(*t); }), v.end());
}

void TweenManager::Reset() {
  KillAll();
  State().defaultEase = ManagerState().defaultEase;
  State().random = ManagerState().random;
}

void TweenManager::KillAll(bool complete) {
  // A snapshot: completion callbacks may make new tweens, which live on.
  std::vector<TweenPtr> snapshot = State().tweens;
  for (auto& t : snapshot)
    if (Owned(*t)) t->Kill(complete);
  ReleaseWhenSafe();
}

int TweenManager::Kill(const void* target, bool complete) {
  if (!target) return 0;
  std::vector<TweenPtr> matches;
  for (auto& t : State().tweens)
    if (Owned(*t) && t->Target() == target) matches.push_back(t);
  int killed = 0;
  for (auto& t : matches) {
    if (!t->IsActive()) continue;  // went with an earlier one's callback
    t->Kill(complete);
    ++killed;
  }
  ReleaseWhenSafe();
  return killed;
}

bool TweenManager::IsTweening(const void* target, bool alsoCheckIfPlaying) {
  if (!target) return false;
  for (auto& t : State().tweens) {
    if (!Owned(*t) || t->Target() != target || t->IsComplete()) continue;
    if (!alsoCheckIfPlaying || t->IsPlaying()) return true;
  }
  return false;
}

int TweenManager::PlayingCount() {
  int n = 0;
  for (auto& t : State().tweens)
    if (Owned(*t) && t->IsPlaying()) ++n;
  return n;
}

int TweenManager::ActiveCount() {
  int n = 0;
  for (auto& t : State().tweens)
    if (Owned(*t)) ++n;
  return n;
}

void TweenManager::SetDefaultEase(Ease ease) { State().defaultEase = ease; }
Ease TweenManager::DefaultEase() { return State().defaultEase; }
void TweenManager::SetRandomSeed(std::uint32_t seed) { State().random.seed(seed); }
std::mt19937& TweenManager::Random() { return State().random; }

}  // namespace Engine

namespace {
// Whatever links this module is reset with it (Engine::ResetAll).
const Engine::ResetRegistration resetTweens(Engine::ResetStage::Leftovers, "tweens",
                                            [] { Engine::TweenManager::Reset(); });
}  // namespace
