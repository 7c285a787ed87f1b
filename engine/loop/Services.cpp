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

namespace Engine {

void InstallServiceHooks() {
  static int pollHook = 0, tweenHook = 0;
  FrameLoop::RemoveHook(pollHook);
  FrameLoop::RemoveHook(tweenHook);
  pollHook = tweenHook = 0;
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
