#include "engine/loop/Services.h"

#include "engine/loop/FrameLoop.h"

#if defined(KARV_HAVE_TWEEN) && __has_include("engine/tween/TweenManager.h")
#include "engine/tween/TweenManager.h"
#define KARV_USE_TWEEN 1
#endif
#if defined(KARV_HAVE_HTTP) && __has_include("engine/http/HttpClient.h")
#include "engine/http/HttpClient.h"
#define KARV_USE_HTTP 1
#endif

#if defined(KARV_HAVE_DEVICE) && __has_include("engine/device/Device.h")
#include "engine/device/Device.h"
#define KARV_USE_DEVICE 1
#endif

namespace Engine {

void InstallServiceHooks() {
  static int pollHook = 0, tweenHook = 0, deviceHook = 0;
  FrameLoop::RemoveHook(pollHook);
  FrameLoop::RemoveHook(tweenHook);
  FrameLoop::RemoveHook(deviceHook);
  pollHook = tweenHook = deviceHook = 0;
#ifdef KARV_USE_DEVICE
  // The device's quit ends the loop cleanly (so that the store is saved on the way out), and
  // finished browser launches are reaped each frame.
  Device::SetQuitHandler([] { FrameLoop::Quit(); });
  deviceHook = FrameLoop::AddHook(FrameLoop::Phase::PreUpdate, [] { Device::Poll(); });
#endif
#ifdef KARV_USE_HTTP
  pollHook = FrameLoop::AddHook(FrameLoop::Phase::PreUpdate, [] { HttpClient::PollAll(); });
#endif
#ifdef KARV_USE_TWEEN
  tweenHook = FrameLoop::AddHook(FrameLoop::Phase::Tween, [] { TweenManager::Update(); });
  // A running animation keeps the windowed loop at its full rate.
  FrameLoop::SetBusyQuery([] { return TweenManager::PlayingCount() > 0; });
#endif
}

}  // namespace Engine
