/*
 * Moves one tween along an integer-nanosecond timeline: a single delay, then its loops.
 * FrameUpdate turns the time since lastClock into a new position, and GotoPosition turns that
 * position into a loop, an eased progress for Apply and the callbacks passed on the way. Callbacks
 * run through Fire, which publishes their lateness in the manager's shared overshoot so that
 * tweens made or restarted inside them can back-date their clock. Kill only marks and queues a
 * tween; Release drops what it holds once no update or callback is running.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Guard.h"

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

Tween::Tween() : ease(TweenManager::DefaultEase()) {}

Tween::~Tween() = default;

std::int64_t Tween::ToNanos(float seconds) {
  // The negated test sends NaN to 0 as well as zero and negative times.
  if (!(seconds > 0)) return 0;
  // 0.3f is slightly above 0.3 as a double; rounding gives 300000 microseconds, hence exactly
  // 300000000 ns.
  return std::llround(static_cast<double>(seconds) * 1e6) * 1000;
}

std::int64_t Tween::FullNanos() const {
  if (loops < 0) return -1;
  return delayNanos + durationNanos * loops;
}

std::int64_t Tween::ClockNow() const { return ignoreTimeScale ? Time::RealNanos() : Time::GameNanos(); }

TweenPtr Tween::SetDuration(float seconds) {
  SetDurationNanos(ToNanos(seconds));
  return shared_from_this();
}

TweenPtr Tween::SetEase(Ease value) {
  ease = value;
  return shared_from_this();
}

TweenPtr Tween::SetLoops(int count, LoopType type) {
  if (count == 0) count = 1;
  if (count < 0 && parent) {
    Log::Warning("A tween inside a sequence cannot loop without end; it plays once");
    count = 1;
  }
  loops = count < 0 ? -1 : count;
  loopType = type;
  return shared_from_this();
}

TweenPtr Tween::SetDelay(float seconds) {
  delayNanos = ToNanos(seconds);
  return shared_from_this();
}

TweenPtr Tween::SetUpdate(bool value) {
  ignoreTimeScale = value;
  // Count from now on the chosen clock (or from the callback that made it).
  lastClock = ClockNow() - (TweenManager::CallbackDepth() > 0 ? TweenManager::Overshoot() : 0);
  return shared_from_this();
}

TweenPtr Tween::SetAutoKill(bool value) {
  autoKill = value;
  return shared_from_this();
}

TweenPtr Tween::SetLink(SceneObject* object, LinkBehaviour behaviour) {
  // FrameUpdate follows this raw pointer only after TargetGone() has found the token unexpired, so
  // the two must be set together.
  link = object;
  linkToken = object ? object->Token() : std::weak_ptr<void>();
  linkBehaviour = behaviour;
  linkPaused = false;
  return shared_from_this();
}

TweenPtr Tween::SetTarget(const void* id) {
  target = id;
  targetToken.reset();
  // An empty weak_ptr counts as expired, so without this flag a tween with a plain id would look
  // as if its target were gone and be killed.
  hasTargetToken = false;
  return shared_from_this();
}

TweenPtr Tween::SetTarget(const Component* component) {
  target = component;
  targetToken = component ? component->Token() : std::weak_ptr<void>();
  hasTargetToken = component != nullptr;
  return shared_from_this();
}

TweenPtr Tween::SetTarget(const SceneObject* object) {
  target = object;
  targetToken = object ? object->Token() : std::weak_ptr<void>();
  hasTargetToken = object != nullptr;
  return shared_from_this();
}

TweenPtr Tween::OnStart(Callback callback) {
  if (!killed) onStart = std::move(callback);
  return shared_from_this();
}

TweenPtr Tween::OnUpdate(Callback callback) {
  if (!killed) onUpdate = std::move(callback);
  return shared_from_this();
}

TweenPtr Tween::OnStepComplete(Callback callback) {
  if (!killed) onStepComplete = std::move(callback);
  return shared_from_this();
}

TweenPtr Tween::OnComplete(Callback callback) {
  if (!killed) onComplete = std::move(callback);
  return shared_from_this();
}

void Tween::Play() {
  if (!killed) playing = true;
}

void Tween::Pause() {
  if (!killed) playing = false;
}

void Tween::Restart() {
  if (killed) {
    Log::Warning("Restart of a killed tween is ignored");
    return;
  }
  if (parent) {
    Log::Warning("A tween inside a sequence is restarted with its sequence");
    return;
  }
  if (TargetGone()) {
    Kill();
    return;
  }
  ResetTimeline();
  playing = true;
  // Counting starts here rather than at the last FrameUpdate; inside a callback that ran 10 ms
  // late it starts 10 ms earlier, so the lateness is not lost.
  lastClock = ClockNow() - (TweenManager::CallbackDepth() > 0 ? TweenManager::Overshoot() : 0);
}

void Tween::Rewind() {
  if (killed || parent) return;
  if (TargetGone()) {
    Kill();
    return;
  }
  ResetTimeline();
  playing = false;
}

void Tween::Complete() {
  if (killed || complete || parent) return;
  if (TargetGone()) {
    Kill();
    return;
  }
  // With 4 loops done, loops becomes 5, which gives the timeline the finite end that GotoPosition
  // needs below.
  if (loops < 0) loops = completedLoops + 1;
  std::int64_t& overshoot = TweenManager::Overshoot();
  std::int64_t saved = overshoot;
  overshoot = 0;
  GotoPosition(FullNanos());
  overshoot = saved;
}

void Tween::Kill(bool completeFirst) {
  if (killed) return;
  if (completeFirst) {
    Complete();
    if (killed) return;
  }
  killed = true;
  playing = false;
  OnKilled();
  // lock() gives null instead of throwing when no shared_ptr owns the tween, and QueueRelease
  // ignores null.
  TweenManager::QueueRelease(weak_from_this().lock());
}

bool Tween::IsPlaying() const {
  if (killed) return false;
  if (parent) return started && !complete && parent->IsPlaying();
  return playing && !linkPaused && !complete;
}

float Tween::Duration(bool includeLoops) const {
  if (!includeLoops) return static_cast<float>(durationNanos / 1e9);
  std::int64_t full = FullNanos();
  return full < 0 ? -1.0f : static_cast<float>(full / 1e9);
}

float Tween::Elapsed() const { return static_cast<float>(position / 1e9); }

bool Tween::TargetGone() const { return (hasTargetToken && targetToken.expired()) || (link && linkToken.expired()); }

void Tween::Fire(const Callback& callback, std::int64_t overshoot) {
  if (!callback || killed) return;
  // A copy, so that the callback may replace itself or kill this tween while it runs.
  Callback run = callback;
  TweenPtr keep = weak_from_this().lock();
  std::int64_t& current = TweenManager::Overshoot();
  std::int64_t saved = current;
  current = overshoot < 0 ? 0 : overshoot;
  // While the depth is above zero ReleaseWhenSafe() returns at once, so a tween killed in here
  // keeps its captures until the outermost callback is over.
  ++TweenManager::CallbackDepth();
  Guarded("a tween callback", run);  // a throwing callback must not leave the bookkeeping behind
  --TweenManager::CallbackDepth();
  current = saved;
  TweenManager::ReleaseWhenSafe();
}

void Tween::GotoPosition(std::int64_t requested) {
  if (killed) return;
  const std::int64_t base = TweenManager::Overshoot();
  const std::int64_t full = FullNanos();
  std::int64_t pos = requested < 0 ? 0 : requested;
  // Only pos is capped. requested keeps the excess: a 1 s timeline asked for 1.016 s fires
  // onComplete with an overshoot of 0.016 s when base is 0.
  if (full >= 0 && pos > full) pos = full;
  position = pos;
  if (complete || pos < delayNanos) return;
  if (!started) {
    started = true;
    if (!TargetGone()) Startup();
    Fire(onStart, base + requested - delayNanos);
    if (killed) return;
  }
  const std::int64_t t = pos - delayNanos;
  int reached;      // loops finished at `pos`
  int loopIndex;    // the loop being shown
  double progress;  // within that loop
  bool ended = false;
  // Avoids dividing by zero: finite loops all finish in this call, while an endless tween finishes
  // one loop per call.
  if (durationNanos == 0) {
    reached = loops < 0 ? completedLoops + 1 : loops;
    loopIndex = reached - 1;
    progress = 1;
    ended = loops >= 0;
  } else {
    std::int64_t k = t / durationNanos;
    std::int64_t local = t - k * durationNanos;
    // At the exact end k would name a loop that does not exist, so the last one is shown at
    // progress 1. Before that, with loops of 2 s and t = 5 s, k is 2, local 1 s and progress 0.5.
    if (loops >= 0 && k >= loops) {
      k = loops;
      loopIndex = loops - 1;
      progress = 1;
      ended = true;
    } else {
      loopIndex = static_cast<int>(k);
      progress = static_cast<double>(local) / static_cast<double>(durationNanos);
    }
    reached = static_cast<int>(k);
  }
  // Two yoyo loops finish at index 1, where progress 1 becomes 0: the start value again.
  if (loopType == LoopType::Yoyo && loopIndex % 2 == 1) progress = 1 - progress;
  if (!TargetGone()) Apply(EaseValue(ease, static_cast<float>(progress)));
  Fire(onUpdate, base + requested - pos);
  if (killed) return;
  while (completedLoops < reached) {
    // Counted before the call so that the callback sees its own loop as done; a long frame that
    // crosses three loop ends calls it three times.
    ++completedLoops;
    Fire(onStepComplete, base + requested - (delayNanos + durationNanos * completedLoops));
    if (killed || position != pos) return;  // killed or restarted inside the callback
  }
  if (ended) {
    complete = true;
    Fire(onComplete, base + requested - full);
    // Restart() inside onComplete clears complete, and such a tween must not be killed below.
    if (killed || !complete) return;
    if (autoKill && !parent) Kill();
  }
}

void Tween::ResetTimeline() {
  position = 0;
  completedLoops = 0;
  complete = false;
  // Before the first start no start values have been read, so there is nothing to put back.
  if (started && !TargetGone()) Apply(EaseValue(ease, 0));
}

void Tween::Release() {
  if (released) return;
  released = true;
  onStart = nullptr;
  onUpdate = nullptr;
  onStepComplete = nullptr;
  onComplete = nullptr;
  link = nullptr;
  linkToken.reset();
}

void Tween::FrameUpdate(std::int64_t gameNow, std::int64_t realNow) {
  std::int64_t now = ignoreTimeScale ? realNow : gameNow;
  std::int64_t delta = now - lastClock;
  // Taken even when the tween is paused, so that paused time is not made up for after Play().
  lastClock = now;
  if (delta < 0) delta = 0;  // the clock was reset
  if (TargetGone()) {
    Kill();
    return;
  }
  if (link) {
    bool active = link->ActiveInHierarchy();
    switch (linkBehaviour) {
      case LinkBehaviour::KillOnDestroy: break;
      case LinkBehaviour::KillOnDisable:
        if (!active) {
          Kill();
          return;
        }
        break;
      case LinkBehaviour::PauseOnDisable:
        if (!active) playing = false;
        break;
      case LinkBehaviour::PauseOnDisableResumeOnEnable:
        // The frame the object comes back in only starts the clock again, as for a new tween.
        if (linkPaused && active) delta = 0;
        linkPaused = !active;
        break;
      case LinkBehaviour::RestartOnEnable:
        if (!active) {
          linkPaused = true;
        } else if (linkPaused) {
          linkPaused = false;
          ResetTimeline();
          playing = true;
          delta = 0;
        }
        break;
    }
  }
  if (!playing || linkPaused || complete) return;
  TweenManager::Overshoot() = 0;
  GotoPosition(position + delta);
}

}  // namespace Engine
