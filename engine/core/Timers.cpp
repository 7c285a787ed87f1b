#include "engine/core/Timers.h"
#include "engine/core/Reset.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Engine {

struct detail::TimerEntry {
  TimerOwner owner;
  std::function<void()> callback;
  TimerClock clock;
  std::int64_t due;
  std::int64_t interval;
  bool repeating;
  bool active = true;
};

namespace {

struct TimerState {
  std::vector<std::shared_ptr<detail::TimerEntry>> timers;  // in the order they were made
  bool updating = false;
  // While a callback runs: the clock and moment its timer was due, which timers made in it count from.
  bool firing = false;
  TimerClock firingClock = TimerClock::Game;
  std::int64_t firingDue = 0;
};

TimerState& State() {
  static TimerState state;
  return state;
}

std::int64_t Now(TimerClock clock) { return clock == TimerClock::Game ? Time::GameNanos() : Time::RealNanos(); }

std::int64_t ToNanos(double seconds) {
  if (!(seconds > 0)) return 0;     // also NaN
  constexpr double LONGEST = 1e18;  // some 31 years: far enough to mean "never" without overflowing
  return static_cast<std::int64_t>(std::min(seconds * 1e9, LONGEST) + 0.5);
}

bool Doomed(const SceneObject* object) {
  for (; object; object = object->Parent())
    if (object->IsDestroyPending()) return true;
  return false;
}

}  // namespace

TimerOwner::TimerOwner(const Component& component) : component(&component), object(nullptr), token(component.Token()) {}
TimerOwner::TimerOwner(const SceneObject& object) : object(&object), token(object.Token()) {}

bool TimerOwner::Alive() const {
  if (token.expired()) return false;
  if (component) return !component->IsDestroyPending() && !Doomed(component->Object());
  return !Doomed(object);
}

void TimerHandle::Cancel() {
  if (auto e = entry.lock()) {
    e->active = false;
    e->callback = nullptr;  // let go of what it captured now
  }
}

bool TimerHandle::IsActive() const {
  auto e = entry.lock();
  return e && e->active && e->owner.Alive();
}

TimerHandle Timers::Make(TimerOwner owner, double seconds, std::function<void()> callback, TimerClock clock,
                         bool repeating) {
  TimerState& s = State();
  const std::int64_t start = s.firing && s.firingClock == clock ? s.firingDue : Now(clock);
  const std::int64_t delay = ToNanos(seconds);
  auto entry = std::make_shared<detail::TimerEntry>(
      detail::TimerEntry{std::move(owner), std::move(callback), clock, start + delay, delay, repeating});
  if (!entry->callback) entry->active = false;
  s.timers.push_back(entry);
  return TimerHandle(entry);
}

TimerHandle Timers::After(TimerOwner owner, double seconds, std::function<void()> callback, TimerClock clock) {
  return Make(std::move(owner), seconds, std::move(callback), clock, false);
}

TimerHandle Timers::Every(TimerOwner owner, double seconds, std::function<void()> callback, TimerClock clock) {
  return Make(std::move(owner), seconds, std::move(callback), clock, true);
}

void Timers::Update() {
  TimerState& s = State();
  if (s.updating) return;  // a callback called Update again
  s.updating = true;
  // Timers made during this pass wait for the next frame; the list only grows meanwhile.
  const std::size_t count = s.timers.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::shared_ptr<detail::TimerEntry> t = s.timers[i];
    if (!t->active) continue;
    if (!t->owner.Alive()) {
      t->active = false;
      t->callback = nullptr;
      continue;
    }
    const std::int64_t now = Now(t->clock);
    if (now < t->due) continue;
    const std::int64_t firedAt = t->due;
    std::function<void()> call = t->callback;  // the callback may cancel its own timer
    if (t->repeating) {
      t->due += t->interval;
      // At most one call per frame: an interval shorter than a frame does not pile calls up.
      if (t->due <= now) t->due = now + t->interval;
    } else {
      t->active = false;
      t->callback = nullptr;
    }
    s.firing = true;
    s.firingClock = t->clock;
    s.firingDue = firedAt;
    Guarded("a timer", call);
    s.firing = false;
  }
  auto& v = s.timers;
  v.erase(std::remove_if(v.begin(), v.end(), [](const auto& t) { return !t->active; }), v.end());
  s.updating = false;
}

int Timers::PendingCount() {
  int n = 0;
  for (const auto& t : State().timers)
    if (t->active && t->owner.Alive()) ++n;
  return n;
}

bool Timers::DueWithin(double seconds) {
  const std::int64_t ahead = ToNanos(seconds);
  for (const auto& t : State().timers) {
    if (!t->active || !t->owner.Alive()) continue;
    if (t->clock == TimerClock::Game && Time::TimeScale() == 0) continue;
    if (t->due - Now(t->clock) <= ahead) return true;
  }
  return false;
}

void Timers::Reset() {
  TimerState& s = State();
  for (auto& t : s.timers) {
    t->active = false;
    t->callback = nullptr;
  }
  if (!s.updating) s.timers.clear();
}

}  // namespace Engine

namespace {
// Whatever links this module is reset with it (Engine::ResetAll).
const Engine::ResetRegistration resetTimers(Engine::ResetStage::Leftovers, "timers", [] { Engine::Timers::Reset(); });
}  // namespace
