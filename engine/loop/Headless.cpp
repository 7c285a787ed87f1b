/*
 * Runs the game without a window, on the virtual clock and with preferences kept in memory.
 * Construction and destruction both clear the shared engine state, so one run does not leak its
 * scenes, input or hooks into the next. Loading, stepping and lookup pass straight to the engine,
 * while taps go through the driver.
 */
#include "engine/loop/Headless.h"

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/loop/Driver.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Services.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"

#include "engine/prefs/Preferences.h"

namespace Engine {

Headless::Headless(int width, int height) {
  World::Clear();
  Screen::SetSize(width, height);
  Time::Reset();
  Input::Reset();
  SceneManager::Reset();
  FrameLoop::Reset();
  FrameLoop::SetRealTime(false);
  // Must follow the loop's reset, which removes the hooks and the busy query that this call
  // installs.
  InstallServiceHooks();
  Preferences::OpenInMemory();
}

Headless::~Headless() {
  World::Clear();
  Templates::Clear();
  Input::Reset();
  SceneManager::Reset();
  FrameLoop::Reset();
  Time::Reset();
}

bool Headless::LoadXml(const std::string& xml, const std::string& sceneName) {
  return SceneManager::LoadSceneFromString(sceneName, xml, sceneName + ".xml");
}

bool Headless::LoadScene(const std::string& name) { return SceneManager::LoadScene(name); }

bool Headless::Tap(const std::string& path) {
  std::string result;
  bool ok = Driver::TapObject(path, result);
  // The driver uses one string for both outcomes, so it is split here: the other field is emptied
  // and keeps nothing from an earlier tap.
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

SceneObject* Headless::Find(const std::string& path) { return World::FindPath(path); }

}  // namespace Engine
