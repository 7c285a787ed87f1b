#include "engine/services/Services.h"

#include "engine/container/LifetimeScope.h"
#include "engine/core/Timers.h"
#include "engine/device/Device.h"
#include "engine/http/HttpClient.h"
#include "engine/loop/FrameLoop.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

void InstallServiceHooks() {
  // Assigning a new connection ends the one from an earlier call.
  static Connection pollHook, tweenHook, timerHook, deviceHook;
  // The device's quit ends the loop cleanly (so that the store is saved on the way out), and
  // finished browser launches are reaped each frame.
  Device::SetQuitHandler([] { FrameLoop::Quit(); });
  deviceHook = FrameLoop::Hooks(FrameLoop::Phase::PreUpdate).ConnectScoped([] { Device::Poll(); });
  pollHook = FrameLoop::Hooks(FrameLoop::Phase::PreUpdate).ConnectScoped([] { HttpClient::PollAll(); });
  tweenHook = FrameLoop::Hooks(FrameLoop::Phase::Tween).ConnectScoped([] { TweenManager::Update(); });
  // Owned timers are not tweens: killing every tween at a scene change leaves them running.
  timerHook = FrameLoop::Hooks(FrameLoop::Phase::Tween).ConnectScoped([] { Timers::Update(); });
  // Scene containers are set up as scenes are added, and late components injected before Start.
  LifetimeScope::InstallSceneHooks();
  // A running animation, or a timer about to fire, keeps the windowed loop at its full rate.
  FrameLoop::SetBusyQuery(
      [] { return TweenManager::PlayingCount() > 0 || Timers::DueWithin(FrameLoop::IDLE_WAIT_SECONDS); });
}

}  // namespace Engine
