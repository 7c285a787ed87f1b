// The one frame of the game, always in this order:
//   clock → input hooks (window events) → pre-update hooks (HTTP polling) → component updates →
//   tween hooks → scene step (asynchronous loads) → destroy queue → end of input frame →
//   draw hooks, when anything changed since the last draw.
// Services that are not part of the scene graph (window, tweens, HTTP, renderer) plug in as hooks,
// so the loop does not depend on them. Headless runs use a virtual clock that advances by exactly
// Time::FrameStepNanos() per frame; windowed runs use real time and sleep to the target rate.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Signal.h"

namespace Engine {

class FrameLoop {
 public:
  // While nothing changes, the windowed loop still wakes this often so that components that poll
  // (a back-key check, a timer on real time) are not starved.
  static constexpr double IDLE_WAIT_SECONDS = 0.1;

  enum class Phase { Input, PreUpdate, Tween, Draw };

  // The hooks of a phase, run in the order they were connected; a throwing hook is logged and the
  // others still run. Connect with an owner (or keep the Connection) so that a hook ends with it.
  static Signal<>& Hooks(Phase phase);
  // Whether an animation is running (the tween library answers); a running one keeps the windowed
  // loop at full rate even when nothing was drawn.
  static void SetBusyQuery(std::function<bool()> query);
  // How the windowed loop waits: at most `nanos`, returning early when an event arrives (the window
  // installs its event wait; by default the thread sleeps).
  static void SetWaitHook(std::function<void(std::int64_t nanos)> wait);

  // Real time (a window) or the virtual clock (headless, the default).
  static void SetRealTime(bool realTime);
  static bool IsRealTime();

  // One frame. In real time it first waits for the frame's turn.
  static void Step();
  static void RunFrames(int frames);
  // Enough frames that at least `seconds` of clock time pass.
  static void RunFor(double seconds);
  // Frames until Quit() is called.
  static void Run();

  // Asks Run to return after the current frame. A termination signal does the same, once the
  // program has installed QuitSignals.
  static void Quit();
  static bool QuitRequested();
  // Forces a draw at the end of the next frame even if nothing changed.
  static void RequestDraw();

  // Removes every hook and resets the quit flag and the draw bookkeeping (tests).
  static void Reset();
};

}  // namespace Engine
