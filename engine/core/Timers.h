// Waits that belong to a component or an object: a call after a delay, or one repeated at an
// interval, on the game clock (scaled, stops while the time scale is 0) or the real clock. A timer
// ends when its owner is destroyed (or queued for destruction), so it can never call into an object
// that is gone; it is not stopped by killing tweens, which is why retries and other waits that must
// outlive a scene change's tween clean-up use it. Timers run while their owner is inactive.
//
// The frame loop calls Timers::Update() once per frame (engine/services/Services.cpp). A timer of delay
// d fires at the first Update at which d has elapsed since it was made; one made inside a timer's
// callback counts from the moment the firing timer was due, so chained waits do not drift. A
// callback that throws is logged and the frame goes on (a repeating timer keeps repeating).
//
//   Timers::After(*this, 3.0, [this] { Retry(); });                 // this: a component
//   TimerHandle tick = Timers::Every(*Object(), 0.5, [] { ... }, TimerClock::Real);
//   tick.Cancel();
#pragma once

#include <functional>
#include <memory>

namespace Engine {

class Component;
class SceneObject;

namespace detail {
struct TimerEntry;
}

enum class TimerClock { Game, Real };

// Who a timer belongs to: a component or a scene object.
class TimerOwner {
 public:
  TimerOwner(const Component& component);  // an owner is named by passing it
  TimerOwner(const SceneObject& object);
  // Whether the owner is still there and not on its way out.
  bool Alive() const;

 private:
  const Component* component = nullptr;
  const SceneObject* object = nullptr;
  std::weak_ptr<void> token;
};

// Refers to a timer without keeping it alive; empty by default.
class TimerHandle {
 public:
  TimerHandle() = default;
  // Stops the timer; its callback does not run again. No effect when it has ended.
  void Cancel();
  // Waiting to fire (a one-shot that fired, a cancelled timer or one whose owner went reads false).
  bool IsActive() const;

 private:
  friend class Timers;
  explicit TimerHandle(std::weak_ptr<detail::TimerEntry> entry) : entry(std::move(entry)) {}
  std::weak_ptr<detail::TimerEntry> entry;
};

class Timers {
 public:
  // Calls `callback` once, `seconds` from now.
  static TimerHandle After(TimerOwner owner, double seconds, std::function<void()> callback,
                           TimerClock clock = TimerClock::Game);
  // Calls `callback` every `seconds` (the first call one interval from now). An interval of 0 (or
  // less) calls it once per frame.
  static TimerHandle Every(TimerOwner owner, double seconds, std::function<void()> callback,
                           TimerClock clock = TimerClock::Game);

  // The per-frame entry point.
  static void Update();
  // Timers waiting to fire, those of owners gone excluded.
  static int PendingCount();
  // Whether a timer fires within `seconds` (a game-time one only while the game clock runs): an
  // idle windowed loop keeps its frame rate then, so that the call is not late by a whole idle wait.
  static bool DueWithin(double seconds);
  // Ends every timer (tests, shutdown).
  static void Reset();

 private:
  static TimerHandle Make(TimerOwner owner, double seconds, std::function<void()> callback, TimerClock clock,
                          bool repeating);
};

}  // namespace Engine
