/*
 * Plays the game one frame at a time: Step advances the clock, runs each phase's hooks around the
 * component and scene work, and draws if something changed. It all works on one LoopState, reached
 * through State(), which the setters fill and Step reads. Run and RunFor check for a quit before
 * each Step, while RunFrames plays its full count regardless.
 */
#include "engine/loop/FrameLoop.h"

#include "engine/prefs/Preferences.h"
#include "engine/core/Reset.h"

#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/loop/QuitSignals.h"
#include "engine/scene/SceneManager.h"

namespace Engine {

namespace {

constexpr std::int64_t IDLE_WAIT_NANOS = static_cast<std::int64_t>(FrameLoop::IDLE_WAIT_SECONDS * 1e9);

struct LoopState {
  // One list per phase, in the order of FrameLoop::Phase.
  Signal<> hooks[4];
  std::function<bool()> busy;
  std::function<void(std::int64_t)> wait;
  bool realTime = false;
  bool quit = false;
  bool drawRequested = true;
  std::uint64_t drawnVersion = 0;
  std::int64_t lastFrameStart = -1;  // steady clock, real-time mode
};

// Built on first use, so a static initialiser in another source file can already connect hooks.
LoopState& State() {
  static LoopState state;
  return state;
}

std::int64_t SteadyNanos() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void RunHooks(FrameLoop::Phase phase) { FrameLoop::Hooks(phase).EmitGuarded("a frame hook"); }

// A due draw, a world change, a running animation, a pending scene or a held pointer each keep the
// full rate; an unset busy query counts as not busy.
bool Idle() {
  LoopState& s = State();
  if (s.drawRequested || World::ChangeVersion() != s.drawnVersion) return false;
  if (s.busy && s.busy()) return false;
  return !SceneManager::HasPending() && !Input::IsPointerDown();
}

void AdvanceClock() {
  LoopState& s = State();
  if (!s.realTime) {
    Time::Advance(Time::FrameStepNanos());
    return;
  }
  std::int64_t now = SteadyNanos();
  // The first frame has no predecessor, so one is assumed a full step ago: at full rate it does
  // not sleep, and the clock moves by about one step.
  if (s.lastFrameStart < 0) s.lastFrameStart = now - Time::FrameStepNanos();
  if (Idle()) {
    std::int64_t until = s.lastFrameStart + IDLE_WAIT_NANOS;
    if (now < until) {
      if (s.wait) s.wait(until - now);
      else std::this_thread::sleep_for(std::chrono::nanoseconds(until - now));
    }
  } else {
    std::int64_t until = s.lastFrameStart + Time::FrameStepNanos();
    if (now < until) std::this_thread::sleep_for(std::chrono::nanoseconds(until - now));
  }
  // Read again because the wait may overshoot or end early on an event; the clock gets the time
  // that really passed.
  now = SteadyNanos();
  Time::Advance(now - s.lastFrameStart);
  s.lastFrameStart = now;
}

}  // namespace

Signal<>& FrameLoop::Hooks(Phase phase) { return State().hooks[static_cast<int>(phase)]; }

void FrameLoop::SetBusyQuery(std::function<bool()> query) { State().busy = std::move(query); }
void FrameLoop::SetWaitHook(std::function<void(std::int64_t)> wait) { State().wait = std::move(wait); }

void FrameLoop::SetRealTime(bool realTime) {
  State().realTime = realTime;
  // Forgets the old frame start, so that time spent before the switch is not played as one long
  // frame.
  State().lastFrameStart = -1;
}
bool FrameLoop::IsRealTime() { return State().realTime; }

void FrameLoop::Step() {
  // What the frame changes is saved at its end, all of it or (killed before) none.
  Preferences::SaveBatch batch;
  AdvanceClock();
  RunHooks(Phase::Input);
  RunHooks(Phase::PreUpdate);
  World::UpdateComponents();
  RunHooks(Phase::Tween);
  SceneManager::ProcessPending();
  World::FlushDestroyed();
  Input::EndFrame();
  LoopState& s = State();
  if (s.drawRequested || World::ChangeVersion() != s.drawnVersion) {
    // Cleared before the hooks run, so that a RequestDraw made while drawing still counts for the
    // next frame.
    s.drawRequested = false;
    RunHooks(Phase::Draw);
    // Read after the hooks, so that changes made by drawing do not themselves cause another draw.
    s.drawnVersion = World::ChangeVersion();
  }
}

void FrameLoop::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void FrameLoop::RunFor(double seconds) {
  if (seconds <= 0) return;
  // Rounded to the nearest nanosecond. With a virtual step of 20 ms, 0.05 s becomes 50000000 and
  // takes three frames, ending at 60 ms.
  const std::int64_t span = static_cast<std::int64_t>(seconds * 1e9 + 0.5);
  const std::int64_t start = Time::RealNanos();
  while (Time::RealNanos() - start < span && !QuitRequested()) Step();
}

void FrameLoop::Run() {
  while (!QuitRequested()) Step();
}

// The flag stays set until Reset, so a later Run or RunFor returns without playing a frame.
void FrameLoop::Quit() { State().quit = true; }
bool FrameLoop::QuitRequested() { return State().quit || QuitSignals::Received() != 0; }
void FrameLoop::RequestDraw() { State().drawRequested = true; }

void FrameLoop::Reset() {
  LoopState& s = State();
  for (Signal<>& hooks : s.hooks) hooks.Clear();
  s.busy = nullptr;
  s.wait = nullptr;
  s.realTime = false;
  s.quit = false;
  s.drawRequested = true;
  s.drawnVersion = 0;
  s.lastFrameStart = -1;
}

}  // namespace Engine

namespace {
// Whatever links this module is reset with it (Engine::ResetAll).
const Engine::ResetRegistration resetFrameLoop(Engine::ResetStage::Services, "frame loop",
                                               [] { Engine::FrameLoop::Reset(); });
}  // namespace
