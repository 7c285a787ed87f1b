// The game in a browser page: the page's canvas is the window, the browser's animation frames drive
// the frame loop on real time, and the page's pointer, touch and back events reach the engine's
// input (browser/page/game.js sends them here). The room the build carries names what the player sees.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/loop/Driver.h"
#include "engine/loop/FrameLoop.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "karv/settings/KarvSettingManager.h"
#include "karv/settings/RoomIdentity.h"

using namespace Engine;

namespace {

constexpr const char* PROGRAM = KARV_GAME_EXECUTABLE;
constexpr const char* FIRST_SCENE = "Title";

std::unique_ptr<Renderer> renderer;
double lastStepMillis = -1;
// The page changed the canvas (which clears it): the next frame is drawn whatever changed.
bool canvasCleared = false;

// clang-format off
EM_JS(void, web_page_started, (), { if (Module['onGameStarted']) Module['onGameStarted'](); });
EM_JS(void, web_page_drawn, (int count), { if (Module['onFrameDrawn']) Module['onFrameDrawn'](count); });
// The page address's "stats-host" (HOST or HOST:PORT), in memory the caller frees; "" when none.
EM_JS(char*, web_page_stats_host, (), {
  var host = new URLSearchParams(window.location.search).get("stats-host") || "";
  return allocateUTF8(host);
});
EM_JS(void, web_page_title, (const char* title), { document.title = UTF8ToString(title); });
EM_JS(void, web_page_quit, (), { if (Module["onGameQuit"]) Module["onGameQuit"](); });
EM_JS(void, web_page_failed, (const char* message), {
  if (Module['onGameFailed']) Module['onGameFailed'](UTF8ToString(message));
});
// clang-format on

// One browser frame: a frame of the game once its turn has come at the target rate (the loop's own
// wait would block the page), and the canvas drawn when anything changed.
void Frame() {
  // The player said "Yes" to quitting: what is worth keeping is kept, and the page says the tab may
  // be closed (a page cannot close a tab the player opened).
  if (FrameLoop::QuitRequested()) {
    emscripten_cancel_main_loop();
    Preferences::Save();
    web_page_quit();
    return;
  }
  const double now = emscripten_get_now();
  const double step = Time::FrameStepNanos() / 1e6;
  // A frame of the browser may come a little early for the rate: within 2 ms counts as its turn.
  if (lastStepMillis >= 0 && now - lastStepMillis < step - 2 && !Input::IsPointerDown()) return;
  lastStepMillis = now;
  FrameLoop::Step();
}

// A statistics host as the page's address may give it: a name or an IPv4 address, and a port.
bool IsHostAndPort(const std::string& text) {
  const std::size_t colon = text.find(':');
  const std::string host = text.substr(0, colon);
  if (host.empty() || host.size() > 253) return false;
  for (char c : host)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return false;
  if (colon == std::string::npos) return true;
  const std::string port = text.substr(colon + 1);
  if (port.empty() || port.size() > 5) return false;
  for (char c : port)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return std::stoi(port) > 0 && std::stoi(port) < 65536;
}

// "?stats-host=HOST[:PORT]" in the page's address replaces the settings record's host (a game
// hosted beside its own server, a test's); anything else there is refused and said.
void UseStatsHostOfThePage() {
  char* raw = web_page_stats_host();
  const std::string host = raw ? raw : "";
  std::free(raw);
  if (host.empty()) return;
  if (!IsHostAndPort(host)) {
    Log::Error("The page's stats-host \"" + host + "\" is not HOST or HOST:PORT; the settings' host is kept");
    return;
  }
  Karv::KarvSettings settings = Karv::KarvSettingManager::GetSettings();
  settings.host = host;
  Karv::KarvSettingManager::SetSettings(settings);
}

}  // namespace

// The page's events, in canvas pixels from the top-left. kind: 0 down, 1 move, 2 up.
extern "C" EMSCRIPTEN_KEEPALIVE void web_pointer(int kind, float x, float y) {
  const Vector2 p = Input::WindowToWorld({x, y});
  switch (kind) {
    case 0: Input::PointerDown(p); break;
    case 1: Input::PointerMove(p); break;
    default: Input::PointerUp(p); break;
  }
}

extern "C" EMSCRIPTEN_KEEPALIVE void web_back() { Input::BackKey(); }

// The driver's answers to what the page may ask (the browser tests find objects and read the
// game's state): only the commands that read. Input comes through the page's own events alone.
extern "C" EMSCRIPTEN_KEEPALIVE char* web_query(const char* line) {
  static Driver driver;
  std::string command(line ? line : "");
  const std::string verb = command.substr(0, command.find(' '));
  std::ostringstream out;
  if (verb == "tree" || verb == "state" || verb == "fields" || verb == "log") driver.Execute(command, out);
  else out << "error only tree, state, fields and log are answered here\n";
  return strdup(out.str().c_str());
}

// Draws the frame now, whatever changed (the benchmarks time a redraw of what is on screen).
extern "C" EMSCRIPTEN_KEEPALIVE void web_render_now() {
  if (renderer) renderer->Render();
}

// The canvas's size in device pixels changed (the page was resized or turned), or the page set it
// again, which clears it.
extern "C" EMSCRIPTEN_KEEPALIVE void web_resize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  Screen::SetSize(width, height);
  canvasCleared = true;
  FrameLoop::RequestDraw();
}

int main() {
  Assets::SetRoot("/assets");
  UseStatsHostOfThePage();
  if (const Karv::RoomIdentity* room = Karv::RoomIdentity::Registered(); room && !room->windowTitle.empty())
    web_page_title(room->windowTitle.c_str());
  const Karv::RoomIdentity* identity = Karv::RoomIdentity::Registered();
  if (!identity) {
    web_page_failed("this build carries no room");
    return 1;
  }
  if (const std::string problems = identity->Problems(); !problems.empty()) {
    web_page_failed(("the room's identity cannot be used:\n" + problems).c_str());
    return 1;
  }
  // The saved game lives in the page's storage (engine/prefs/web/BrowserStorage.h).
  Preferences::Open("/saves/" + identity->DataFolderFor(PROGRAM) + "/prefs.json");
  identity->HandToPlatform();

  int width = 0, height = 0;
  emscripten_get_canvas_element_size("#canvas", &width, &height);
  Screen::SetSize(width > 0 ? width : 720, height > 0 ? height : 1280);
  FrameLoop::SetRealTime(true);
  FrameLoop::SetWaitHook([](std::int64_t) {});  // the browser's frames are the waiting
  InstallServiceHooks();
  Audio::Init(AudioBackend::Mixer);

  renderer = std::make_unique<Renderer>();
  if (identity->registerMaterials) identity->registerMaterials(renderer->Materials());
  FrameLoop::Hooks(FrameLoop::Phase::Draw).Connect([] {
    bool drew = true;
    if (canvasCleared) renderer->Render();
    else drew = renderer->RenderIfChanged();
    canvasCleared = false;
    if (drew) web_page_drawn(static_cast<int>(renderer->DrawCount()));
  });

  if (!SceneManager::LoadScene(FIRST_SCENE)) {
    web_page_failed("the first scene cannot be loaded");
    return 1;
  }
  web_page_started();
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
