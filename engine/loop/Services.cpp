#include "engine/loop/Services.h"

#include "engine/container/LifetimeScope.h"
#include "engine/core/Timers.h"
#include "engine/device/Device.h"
#include "engine/http/HttpClient.h"
#include "engine/loop/FrameLoop.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

void InstallServiceHooks() {
  static int pollHook = 0, tweenHook = 0, timerHook = 0, deviceHook = 0;
  FrameLoop::RemoveHook(pollHook);
  FrameLoop::RemoveHook(tweenHook);
  FrameLoop::RemoveHook(timerHook);
  FrameLoop::RemoveHook(deviceHook);
  pollHook = tweenHook = timerHook = deviceHook = 0;
  // The device's quit ends the loop cleanly (so that the store is saved on the way out), and
  // finished browser launches are reaped each frame.
  Device::SetQuitHandler([] { FrameLoop::Quit(); });
  deviceHook = FrameLoop::AddHook(FrameLoop::Phase::PreUpdate, [] { Device::Poll(); });
  pollHook = FrameLoop::AddHook(FrameLoop::Phase::PreUpdate, [] { HttpClient::PollAll(); });
  tweenHook = FrameLoop::AddHook(FrameLoop::Phase::Tween, [] { TweenManager::Update(); });
  // Owned timers are not tweens: killing every tween at a scene change leaves them running.
  timerHook = FrameLoop::AddHook(FrameLoop::Phase::Tween, [] { Timers::Update(); });
  // Scene containers are set up as scenes are added, and late components injected before Start.
  LifetimeScope::InstallSceneHooks();
  // A running animation, or a timer about to fire, keeps the windowed loop at its full rate.
  FrameLoop::SetBusyQuery(
      [] { return TweenManager::PlayingCount() > 0 || Timers::DueWithin(FrameLoop::IDLE_WAIT_SECONDS); });
}

}  // namespace Engine
