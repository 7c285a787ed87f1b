/*
 * Drives the real scene, input and frame-loop code from a test, with no window needed. The
 * constructor resets every module before setting the screen size and hooks, scenes are then loaded
 * and tapped by path or pixel, and time moves on only as frames are run.
 */
#include "engine/testing/Headless.h"

#include <chrono>
#include <thread>

#include "engine/core/Time.h"
#include "engine/http/HttpClient.h"

#include "engine/core/Reset.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/loop/Driver.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"

namespace Engine {

Headless::Headless(int width, int height) {
  // Every module back to its start: no scenes, the clock at 0 on the virtual clock, an empty
  // in-memory store, no tweens, ads, pending requests or listeners.
  ResetAll();
  Screen::SetSize(width, height);
  InstallServiceHooks();
}

Headless::~Headless() { ResetAll(); }

bool Headless::LoadXml(const std::string& xml, const std::string& sceneName) {
  return SceneManager::LoadSceneFromString(sceneName, xml, sceneName + ".xml");
}

bool Headless::LoadScene(const std::string& name) { return SceneManager::LoadScene(name); }

bool Headless::Tap(const std::string& path) {
  std::string result;
  // `result` carries the path on success and the reason on failure, so each tap overwrites both
  // fields and an old error does not outlive a later success.
  bool ok = Driver::TapObject(path, result);
  taken = ok ? result : "";
  error = ok ? "" : result;
  return ok;
}

bool Headless::TapAt(Vector2 windowPixel) {
  std::string result;
  bool ok = Driver::TapPoint(Input::WindowToWorld(windowPixel), result);
  taken = ok ? result : "";
  error = ok ? "" : result;
  return ok;
}

void Headless::RunFrames(int frames) { FrameLoop::RunFrames(frames); }
void Headless::RunFor(double seconds) { FrameLoop::RunFor(seconds); }

bool Headless::RunUntil(const std::function<bool()>& done, double seconds, bool pacedTransfers) {
  const double end = Time::RealTime() + seconds;
  const auto frame = std::chrono::nanoseconds(Time::FrameStepNanos());
  while (!done() && Time::RealTime() < end) {
    if (pacedTransfers && HttpClient::PendingCount() > 0) {
      const auto frameEnd = std::chrono::steady_clock::now() + frame;
      // The cast drops the fraction, so one is added: a step of 16,666,667 ns becomes 16 and waits
      // up to 17 ms.
      HttpClient::WaitForActivity(
          static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(frame).count()) + 1);
      // Activity can end the wait early; sleeping out the rest keeps virtual time from overtaking
      // real time.
      std::this_thread::sleep_until(frameEnd);
    } else {
      HttpClient::WaitForActivity(2);
    }
    FrameLoop::RunFrames(1);
  }
  // Asked again, so a condition met by the very last frame still counts.
  return done();
}

SceneObject* Headless::Find(const std::string& path) { return World::FindPath(path); }

}  // namespace Engine
