// A room's game (the build names it after the room: paint_escape), in a window or headless,
// optionally played by the driver's line protocol. The room it carries names what the player sees.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <deque>
#include <mutex>
#include <thread>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Warp.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/loop/Driver.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/InputRecorder.h"
#include "engine/loop/QuitSignals.h"
#include "engine/services/Services.h"
#include "engine/scene/SceneManager.h"

#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/audio/Audio.h"
#include "engine/window/Window.h"
#include "engine/http/HttpClient.h"
#include "karv/check/ContentCheck.h"
#include "karv/explore/Explorer.h"
#include "karv/services/DisplayManager.h"
#include "karv/settings/KarvSettingManager.h"
#include "karv/settings/RoomIdentity.h"

using namespace Engine;

namespace {

// Exit codes: 0 played to the end, 1 a script command failed, 2 the game could not start.
constexpr int EXIT_SCRIPT_FAILED = 1;
constexpr int EXIT_CANNOT_START = 2;

// Lines of standard input, read on a thread of their own so that a window stays alive between
// commands; the game itself only ever runs on the main thread.
class StdinLines {
 public:
  StdinLines() : state(std::make_shared<State>()) {
    // The thread shares the state, so that it may outlive this reader at exit.
    std::thread([state = state] {
      std::string line;
      while (std::getline(std::cin, line)) {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->lines.push_back(line);
      }
      std::lock_guard<std::mutex> lock(state->mutex);
      state->finished = true;
    }).detach();
  }
  bool Next(std::string& line) {
    std::lock_guard<std::mutex> lock(state->mutex);
    if (state->lines.empty()) return false;
    line = std::move(state->lines.front());
    state->lines.pop_front();
    return true;
  }
  bool Finished() {
    std::lock_guard<std::mutex> lock(state->mutex);
    return state->finished && state->lines.empty();
  }

 private:
  struct State {
    std::mutex mutex;
    std::deque<std::string> lines;
    bool finished = false;
  };
  std::shared_ptr<State> state;
};

// Ends the process once everything worth keeping is kept (components have had their OnDestroy, the
// preferences store is saved): closing the window, the sound device and every cache one by one would
// only delay the exit, and the system releases them all at once. Sanitizer builds take the long way,
// so that their leak check still runs.
[[noreturn]] void ExitNow(int code) {
  std::cout.flush();
  std::cerr.flush();
  // Not every stream: the standard input reader may hold its lock while it waits for a line.
  std::fflush(stdout);
  std::fflush(stderr);
#if defined(__SANITIZE_ADDRESS__)
  std::exit(code);
#else
  std::_Exit(code);
#endif
}

// The executable's name: the build makes one per room.
constexpr const char* PROGRAM = KARV_GAME_EXECUTABLE;

int Fail(const std::string& message) {
  std::cerr << PROGRAM << ": " << message << "\n";
  return EXIT_CANNOT_START;
}

// "paint_escape" -> "PAINT_ESCAPE_ASSETS".
std::string AssetsVariable() {
  std::string name = PROGRAM;
  for (char& c : name) {
    const auto u = static_cast<unsigned char>(c);
    c = static_cast<char>(std::isalnum(u) ? std::toupper(u) : '_');
  }
  return name + "_ASSETS";
}

}  // namespace

int main(int argc, char** argv) {
  AppOptions options;
  std::string problem;
  if (!ParseOptions(argc, argv, options, problem)) {
    if (problem.empty()) {  // --help: the usage was asked for, and is the answer
      std::cout << Usage(PROGRAM);
      return 0;
    }
    std::cerr << PROGRAM << ": " << problem << "\n" << Usage(PROGRAM);
    return EXIT_CANNOT_START;
  }

  Assets::SetEnvironmentName(AssetsVariable());
  if (!options.assetsDir.empty()) Assets::SetRoot(options.assetsDir);
  if (Assets::Root().empty()) return Fail("no assets folder (use --assets DIR)");
  // On a world of its own (in-memory store, virtual clock): the player's saved game is not touched.
  if (options.checkContent) return Karv::ContentCheck::RunRegistered(std::cout, std::cerr);

  // Before anything of the game is set up: the walkthrough is played on a fresh process's modules.
  WarpedGame warped;
  if (options.warpStep >= 0 && !PlayWalkthroughThrough(options.warpStep, warped, problem)) return Fail(problem);

  if (!options.statsHost.empty()) {
    Karv::KarvSettings settings = Karv::KarvSettingManager::GetSettings();
    settings.host = options.statsHost;
    Karv::KarvSettingManager::SetSettings(settings);
  }
  if (!options.statsCaFile.empty()) {
    if (!std::ifstream(options.statsCaFile)) return Fail("cannot read the certificate " + options.statsCaFile);
    HttpClient::SetExtraCaFile(options.statsCaFile);
  }

  std::ifstream script;
  if (!options.scriptFile.empty()) {
    script.open(options.scriptFile);
    if (!script) return Fail("cannot read the script " + options.scriptFile);
  }

  // Before the saved game is opened: the room names its folder.
  const Karv::RoomIdentity* identity = Karv::RoomIdentity::Registered();
  if (!identity)
    return Fail("this build carries no room: the room's library declares none (Karv::RoomIdentityRegistration)");
  if (const std::string problems = identity->Problems(); !problems.empty())
    return Fail("the room's identity cannot be used:\n" + problems);
  // The explorer plays on a store of its own in memory: the player's saved game is not touched.
  if (options.explore) Preferences::OpenInMemory();
  else Preferences::Open(Preferences::DefaultPath(identity->DataFolderFor(PROGRAM), options.dataDir));
  if (options.warpStep >= 0) {
    // The player's own saved game is replaced only where --data-dir says so.
    if (options.dataDir.empty()) Preferences::OpenInMemory();
    ContinueFrom(warped);
    // Out of the door, the game is done: a start after it is the title's.
    options.firstScene = warped.inRoom ? "Loading" : "Title";
  }
  // A termination signal from here on ends the game as a closed window does: through the way out
  // at the end, which saves the store.
  if (!options.explore) QuitSignals::Install();
  identity->HandToPlatform();

  if (options.webLayout) Karv::DisplayManager::SetPlatform(Karv::DisplayPlatform::Web);
  // A window sets the screen to its own size when it opens.
  if (options.headless) Screen::SetSize(options.width, options.height);
  FrameLoop::SetRealTime(!options.headless);
  InstallServiceHooks();

  auto renderer = std::make_unique<Renderer>();
  if (identity->registerMaterials) identity->registerMaterials(renderer->Materials());
  Driver::ShotFunction shot = [&renderer](const std::string& file, std::string& error) {
    if (renderer->SavePng(file)) return true;
    error = "cannot write " + file;
    return false;
  };

  if (options.explore) {
    Karv::ExplorerOptions explore;
    explore.jobs = options.jobs;
    explore.maxStates = options.maxStates;
    explore.progress = &std::cerr;
    ExitNow(Karv::Explorer::Report(explore, std::cout));
  }

  std::unique_ptr<Window> window;
  if (!options.headless) {
    window = std::make_unique<Window>(*renderer);
    Window::Options windowOptions;
    windowOptions.title = identity->windowTitle;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    if (!window->Open(windowOptions)) return Fail("cannot open a window (use --headless)");
    Audio::Init(AudioBackend::Mixer);  // falls back to silence, with a warning, without a sound device
    // Only now, with the display and the sound device open: opening them may fork a helper (the
    // session bus's autolaunch, the sound server's autospawn), and a child forked while another
    // thread holds a lock of the loader or the allocator hangs before it can exec.
    Renderer::PrepareInBackground();
    Window* w = window.get();
    // One pointer plays: the mouse, or the first finger down.
    auto handle = [](const WindowEvent& e) {
      using T = WindowEvent::Type;
      bool primary = e.pointerId <= 1;
      Vector2 p = Input::WindowToWorld({e.x, e.y});
      switch (e.type) {
        case T::PointerDown:
          if (primary) Input::PointerDown(p);
          break;
        case T::PointerMove:
          if (primary) Input::PointerMove(p);
          break;
        case T::PointerUp:
          if (primary) Input::PointerUp(p);
          break;
        case T::Back: Input::BackKey(); break;
        case T::Quit: FrameLoop::Quit(); break;
        case T::Resized: FrameLoop::RequestDraw(); break;
      }
    };
    FrameLoop::Hooks(FrameLoop::Phase::Input).Connect([w, handle] {
      w->PollEvents(handle);
      w->Present();  // repaints an exposed window even when nothing changed
    });
    FrameLoop::Hooks(FrameLoop::Phase::Draw).Connect([w] { w->Present(); });
    FrameLoop::SetWaitHook([w, handle](std::int64_t nanos) {
      w->PollEvents(handle, static_cast<int>(std::max<std::int64_t>(1, nanos / 1000000)));
    });
  }

  if (!SceneManager::LoadScene(options.firstScene))
    return Fail("the first scene " + options.firstScene + " cannot be loaded");
  FrameLoop::Step();  // the first frame: Start runs, and the window shows the scene

  std::unique_ptr<InputRecorder> recorder;
  if (!options.recordFile.empty()) {
    recorder = std::make_unique<InputRecorder>(options.recordFile, PROGRAM);
    if (!recorder->IsOpen()) return Fail("cannot write the recording " + options.recordFile);
  }
  Driver driver(shot);
  int failures = 0;
  if (script.is_open()) {
    failures = driver.Run(script, std::cout);
  } else if (options.drive && !options.headless) {
    // The window keeps running (and repainting) while it waits for the next command.
    StdinLines lines;
    while (!driver.QuitRequested() && !FrameLoop::QuitRequested()) {
      std::string line;
      if (lines.Next(line)) driver.Execute(line, std::cout);
      else if (lines.Finished()) break;
      else FrameLoop::Step();
    }
  } else if (options.drive || options.headless) {
    // An interactive session reports its errors line by line; a signal ends it while it waits.
    SignalAwareInput commands(STDIN_FILENO);
    driver.Run(commands, std::cout);
  } else {
    FrameLoop::Run();
  }
  if (recorder) recorder->Finish();
  renderer->KeepPictures();  // what is on screen now, for the next start
  World::Clear();            // components go while the services they may use are still there
  // Entries stored without a flush of their own (the consent) would go with the process.
  Preferences::Save();
  Audio::ShutdownAtExit();  // the device closes with the process, without waiting on its threads
  ExitNow(failures > 0 ? EXIT_SCRIPT_FAILED : 0);
}
