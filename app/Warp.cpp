/*
 * Plays the walkthrough's commands through a driver on a throwaway game, copies the store that
 * results, and later writes that copy into the store the real game has opened. The WarpedGame
 * record is all that passes between the two halves, because ResetAll wipes the modules after the
 * first. The caller therefore opens its own store between the two calls, and loads the first scene
 * after the second.
 */
#include "app/Warp.h"

#include <sstream>

#include "engine/core/Assets.h"
#include "engine/core/Reset.h"
#include "engine/core/Screen.h"
#include "engine/device/Device.h"
#include "engine/loop/Driver.h"
#include "engine/loop/FrameLoop.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "karv/check/Walkthrough.h"
#include "karv/scenes/MainController.h"
#include "karv/settings/GameSettings.h"
#include "karv/settings/KarvSettingManager.h"

using namespace Engine;

namespace {

// The stage the walkthrough's points are written for.
constexpr int WALKTHROUGH_WIDTH = 720, WALKTHROUGH_HEIGHT = 1280;

// Copies every key with its type; one that holds no int is read as a string.
Store::Contents StoreNow() {
  Store::Contents contents;
  for (const std::string& key : Preferences::Keys()) {
    if (Preferences::HasInt(key)) contents.ints[key] = Preferences::GetInt(key);
    else contents.strings[key] = Preferences::GetString(key);
  }
  return contents;
}

// The last line an answer of the driver wrote (its "ok" or "error" line).
std::string LastLine(const std::string& text) {
  std::string last;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) last = line;
  return last;
}

}  // namespace

bool PlayWalkthroughThrough(int step, WarpedGame& warped, std::string& problem) {
  const std::string path = Assets::Resolve(Karv::Walkthrough::FILE_NAME);
  Karv::Walkthrough walkthrough;
  // Load is skipped when the path is empty, and the generic reason also stands in when Load fails
  // without giving one.
  if (path.empty() || !walkthrough.Load(path, problem)) {
    if (path.empty() || problem.empty()) problem = "the asset folder holds no walkthrough";
    problem = "--warp: " + problem;
    return false;
  }
  if (step < 1 || step > walkthrough.LastStep()) {
    problem = "--warp " + std::to_string(step) + ": the walkthrough (" + path + ") plays steps 1 to " +
              std::to_string(walkthrough.LastStep());
    return false;
  }

  // The refusals above return before any module is set up; from here on each way out passes
  // through ResetAll.
  Preferences::OpenInMemory();
  // The walkthrough is written for an English player (the consent box a Japanese one never sees), and
  // opens nothing on the machine: a stand-in device speaks English to it.
  Device::Set(std::make_unique<RecordingDevice>());
  Karv::KarvSettings settings = Karv::KarvSettingManager::GetSettings();
  settings.host.clear();  // a warp is no play to count
  Karv::KarvSettingManager::SetSettings(settings);
  Screen::SetSize(WALKTHROUGH_WIDTH, WALKTHROUGH_HEIGHT);
  FrameLoop::SetRealTime(false);
  InstallServiceHooks();
  bool played = SceneManager::LoadScene("Title");
  if (!played) problem = "--warp: the scene Title cannot be loaded";
  if (played) FrameLoop::Step();
  Driver driver;
  for (const Karv::Walkthrough::Command& command : walkthrough.CommandsThrough(step)) {
    // Ends the loop both when Title did not load and after the first refused command, so problem
    // keeps the first reason.
    if (!played) break;
    std::ostringstream answer;
    if (!driver.Execute(command.text, answer)) {
      problem = "--warp " + std::to_string(step) + ": " + path + ":" + std::to_string(command.line) + ": " +
                command.text + ": " + LastLine(answer.str());
      played = false;
    }
  }
  if (played) {
    // Store and scene name must be read before ResetAll.
    warped.store = StoreNow();
    warped.inRoom = SceneManager::ActiveSceneName() != Karv::MainController::END_SCENE;
  }
  ResetAll();
  return played;
}

void ContinueFrom(const WarpedGame& warped) {
  // Keys the warped store lacks must not survive from the saved game.
  Preferences::DeleteAll();
  for (const auto& [key, value] : warped.store.ints) Preferences::SetInt(key, value);
  for (const auto& [key, value] : warped.store.strings) Preferences::SetString(key, value);
  Preferences::Save();
  Karv::GameSettings::load = warped.inRoom;
}
