#include "engine/loop/Driver.h"

#include "engine/prefs/Preferences.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <exception>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/loop/FrameLoop.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

// A single wait longer than this is surely a typo in a script (and would stall a test run).
constexpr double MAX_WAIT_SECONDS = 3600;
// Window pixels beyond this are no place on any screen, and would not fit the layout's floats.
constexpr double MAX_PIXEL = 1e6;

// Strips the ends only; spaces inside stay. Once a first non-blank is found the last one must
// exist too, so only the first search needs the npos check.
std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// The whole word has to be a number: for "12px" strtod stops at the "p", which is not the end, so
// it is refused. Infinities and NaN parse but are refused as well. `out` is written only on
// success.
bool ParseNumber(const std::string& word, double& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(word.c_str(), &end);
  if (end != word.c_str() + word.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// "X Y" in window pixels -> world space.
bool ParsePoint(const std::string& args, Vector2& world) {
  std::istringstream in(args);
  std::string a, b, extra;
  double x, y;
  // The read into `extra` has to fail, so "10 20 30" is refused rather than cut to its first two
  // numbers.
  if (!(in >> a >> b) || (in >> extra) || !ParseNumber(a, x) || !ParseNumber(b, y)) return false;
  // Checked while still double, before the narrowing to float below.
  if (std::fabs(x) > MAX_PIXEL || std::fabs(y) > MAX_PIXEL) return false;
  world = Input::WindowToWorld({static_cast<float>(x), static_cast<float>(y)});
  return true;
}

// A path of nothing but slashes names no object (a lookup would answer the first root).
bool NamesNothing(const std::string& path) { return path.find_first_not_of('/') == std::string::npos; }

// Saves a picture to `file` through a temporary file in the same folder and a rename, so that a
// failed write leaves what was there. A target that is not a regular file (a FIFO, a device such as
// /dev/stdout, a folder) is refused before anything is written.
bool SaveShot(const Driver::ShotFunction& shot, const std::string& file, std::string& error) {
  struct stat st {};
  // A failing stat, as for a file that does not exist yet, passes; if the place cannot be written,
  // the steps below report it.
  if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = file + " exists and is not a regular file";
    return false;
  }
  // The same folder means the same file system, which rename needs to replace the target in one
  // step. The process id keeps two runs writing the same picture apart.
  const std::string tmp = file + ".tmp-" + std::to_string(::getpid());
  ::unlink(tmp.c_str());  // a stale one (or a FIFO put there) would block or be appended to
  if (!shot(tmp, error)) {
    ::unlink(tmp.c_str());
    if (error.empty()) error = "cannot write " + file;
    return false;
  }
  if (::rename(tmp.c_str(), file.c_str()) != 0) {
    // The reason is read before the unlink below, which may overwrite errno.
    error = "cannot write " + file + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

// The way back from ParsePoint, rounded to whole pixels, so that a point in a message can be typed
// again after tapxy.
std::string PixelText(Vector2 world) {
  Vector2 w = Input::WorldToWindow(world);
  std::ostringstream s;
  s << std::lround(w.x) << " " << std::lround(w.y);
  return s.str();
}

// A source of lines for the `state` command. It counts only while its owner lives; expired entries
// are erased when a provider is added and when the state is asked for.
struct Provider {
  std::weak_ptr<void> owner;
  Driver::StateProvider lines;
};
std::vector<Provider>& Providers() {
  static std::vector<Provider> providers;
  return providers;
}

// The first object at or below `o`, parents first, whose path ends with "/" + `tail`.
SceneObject* FindByPathEnd(SceneObject& o, const std::string& tail, const std::string& lastName) {
  // Comparing the name first spares building the path of every object on the way. With the tail
  // "Panel/Ok" (8 characters), the path "Root/Panel/Ok" (13) matches from index 5 and has a slash
  // at 4. "Root/BigPanel/Ok" ends the same way but has a "g" before the match, so it is refused.
  if (o.Name() == lastName) {
    const std::string path = o.Path();
    if (path.size() > tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0 &&
        path[path.size() - tail.size() - 1] == '/')
      return &o;
  }
  for (const auto& child : o.Children())
    if (SceneObject* found = FindByPathEnd(*child, tail, lastName)) return found;
  return nullptr;
}

void WriteObject(const SceneObject& o, std::ostream& out) {
  if (!o.ActiveSelf()) return;
  Rect r = o.Rect().WorldBounds();
  float h = static_cast<float>(Screen::Height());
  out << " " << o.Path() << " " << std::lround(r.x) << " " << std::lround(h - r.YMax()) << " " << std::lround(r.width)
      << " " << std::lround(r.height);
  if (const Text* text = o.GetComponent<Text>()) out << " " << Driver::Quote(text->PlainText());
  out << "\n";
  for (const auto& child : o.Children()) WriteObject(*child, out);
}

// One line per component: its class, whether it is enabled, and each declared field as a scene file
// would write it.
void WriteFields(const SceneObject& o, std::ostream& out) {
  for (const auto& c : o.Components()) {
    out << " " << (c->ClassName().empty() ? std::string("(unnamed)") : c->ClassName())
        << " enabled=" << (c->Enabled() ? "true" : "false");
    ForEachField(*c, [&](const std::string& name, const FieldRef& field) {
      // A field of this kind holds a set of named floats, so it is written as one entry per key,
      // with the prefix put before the key.
      if (const auto* floats = std::get_if<PrefixedFloats>(&field)) {
        for (const auto& [key, value] : *floats->values) {
          float v = value;
          out << " " << floats->prefix << key << "=" << Driver::Quote(FieldText(&v));
        }
        return;
      }
      out << " " << name << "=" << Driver::Quote(FieldText(field));
    });
    out << "\n";
  }
}

}  // namespace

// Escapes line breaks, so that a quoted text stays on one line, and quotes and backslashes, so
// that its end is unambiguous. Going byte by byte leaves UTF-8 intact, since these ASCII values do
// not occur inside its longer sequences.
std::string Driver::Quote(const std::string& text) {
  std::string out = "\"";
  for (char ch : text) {
    switch (ch) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: out += ch;
    }
  }
  return out + "\"";
}

// An exact path wins; otherwise the first object whose path ends in the given one, taking scenes
// and roots in order. The search by ending also finds inactive objects, so callers that need an
// active one check for themselves.
SceneObject* Driver::FindObject(const std::string& path) {
  if (SceneObject* found = World::FindPath(path)) return found;
  if (path.empty() || path.back() == '/') return nullptr;
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
  const std::string lastName = path.substr(path.rfind('/') + 1);
  for (const auto& scene : World::Scenes())
    for (const auto& root : scene->Roots())
      if (SceneObject* found = FindByPathEnd(*root, path, lastName)) return found;
  return nullptr;
}

// Adding holds no ownership of `owner`. An empty provider adds nothing but still clears out the
// expired ones. Order matters: `state` asks the one added last.
void Driver::AddStateProvider(std::weak_ptr<void> owner, StateProvider provider) {
  auto& providers = Providers();
  std::erase_if(providers, [](const Provider& p) { return p.owner.expired(); });
  if (provider) providers.push_back({std::move(owner), std::move(provider)});
}

void Driver::ResetStateProviders() { Providers().clear(); }

void Driver::WriteTree(const SceneObject* root, std::ostream& out) {
  // Rectangles as they will be drawn: a layout changed since the frame's updates settles first.
  Layout::Settle();
  if (root) {
    // WriteObject does not look upwards, so a root under an inactive parent is caught here and
    // writes nothing.
    if (root->ActiveInHierarchy()) WriteObject(*root, out);
    return;
  }
  for (const auto& scene : World::Scenes())
    for (const auto& r : scene->Roots()) WriteObject(*r, out);
}

// Success means that an object took the press, not that a click followed. What lies on top is
// looked up before the press, since the frames stepped in between may change the scene.
bool Driver::TapPoint(Vector2 worldPoint, std::string& result) {
  Graphic* top = Input::Raycast(worldPoint);
  std::string onTop = top && top->Object() ? top->Object()->Path() : "";
  SceneObject* taken = Input::PointerDown(worldPoint);
  // The object may go away as a result of the tap (a scene change), so its path is taken now.
  std::string takenPath = taken ? taken->Path() : "";
  // The press and the release each get a frame of their own, so that the game's updates see the
  // pointer down before it goes up.
  FrameLoop::Step();
  Input::PointerUp(worldPoint);
  FrameLoop::Step();
  if (!taken) {
    result = "nothing at " + PixelText(worldPoint) + " takes input";
    if (!onTop.empty()) result += " (" + onTop + " is on top)";
    return false;
  }
  result = takenPath;
  return true;
}

// Aims at the middle of what can be seen: an object from x 600 to 800 on a screen 720 wide is
// tapped at 660, not at 700. Whatever lies on top there receives the tap, so `result` names the
// object that took it, which may not be the one asked for.
bool Driver::TapObject(const std::string& path, std::string& result) {
  SceneObject* target = FindObject(path);
  if (!target) {
    result = "no object at " + path;
    return false;
  }
  if (!target->ActiveInHierarchy()) {
    result = path + " is inactive";
    return false;
  }
  Rect visible = Input::VisibleRect(*target);
  if (visible.width <= 0 || visible.height <= 0) {
    result = path + " is not on screen";
    return false;
  }
  return TapPoint(visible.Center(), result);
}

// Returns `ok` so that a command can end with it in one statement. std::endl also flushes, so a
// reader on a pipe gets the answer before it sends the next command.
bool Driver::Answer(std::ostream& out, bool ok, const std::string& text) {
  out << (ok ? "ok" : "error");
  if (!text.empty()) out << " " << text;
  out << std::endl;
  if (!ok) ++failures;
  return ok;
}

bool Driver::Execute(const std::string& rawLine, std::ostream& out) {
  // What a command changes (its input between frames too) is saved with its frames, and before its
  // answer: an answered command is never lost.
  std::ostringstream answer;
  bool ok = false;
  {
    Preferences::SaveBatch batch;
    ok = ExecuteLine(rawLine, answer);
  }
  out << answer.str() << std::flush;
  return ok;
}

bool Driver::ExecuteLine(const std::string& rawLine, std::ostream& out) {
  std::string line = Trim(rawLine);
  if (line.empty() || line[0] == '#') return true;
  size_t space = line.find_first_of(" \t");
  std::string command = line.substr(0, space);
  std::string args = space == std::string::npos ? "" : Trim(line.substr(space));

  if (command == "tap" || command == "tapxy") {
    std::string result;
    bool ok;
    if (command == "tap") {
      if (NamesNothing(args)) return Answer(out, false, "tap needs a PATH, got \"" + args + "\"");
      ok = TapObject(args, result);
    } else {
      Vector2 p;
      if (!ParsePoint(args, p)) return Answer(out, false, "tapxy needs X Y, got \"" + args + "\"");
      ok = TapPoint(p, result);
    }
    return Answer(out, ok, result);
  }
  if (command == "press" || command == "move" || command == "release") {
    Vector2 p;
    if (!ParsePoint(args, p)) return Answer(out, false, command + " needs X Y, got \"" + args + "\"");
    std::string taken;
    if (command == "press") {
      SceneObject* o = Input::PointerDown(p);
      if (o) taken = o->Path();
    } else if (command == "move") {
      if (!Input::IsPointerDown()) return Answer(out, false, "move without a press");
      Input::PointerMove(p);
    } else {
      if (!Input::IsPointerDown()) return Answer(out, false, "release without a press");
      SceneObject* clicked = Input::PointerUp(p);
      if (clicked) taken = clicked->Path();
    }
    FrameLoop::Step();
    return Answer(out, true, taken);
  }
  if (command == "key") {
    if (args != "back") return Answer(out, false, "unknown key \"" + args + "\" (known: back)");
    Input::BackKey();
    FrameLoop::Step();
    return Answer(out, true, "");
  }
  if (command == "wait") {
    double seconds;
    if (!ParseNumber(args, seconds) || seconds < 0 || seconds > MAX_WAIT_SECONDS)
      return Answer(out, false, "wait needs SECONDS between 0 and 3600, got \"" + args + "\"");
    FrameLoop::RunFor(seconds);
    return Answer(out, true, "");
  }
  if (command == "shot") {
    if (args.empty()) return Answer(out, false, "shot needs a FILE.png");
    if (!shot) return Answer(out, false, "screenshots need the renderer, which this build lacks");
    std::string error;
    if (!SaveShot(shot, args, error)) return Answer(out, false, error);
    return Answer(out, true, args);
  }
  if (command == "tree") {
    std::ostringstream lines;
    if (args.empty()) {
      WriteTree(nullptr, lines);
    } else {
      if (NamesNothing(args)) return Answer(out, false, "no object at " + args);
      SceneObject* root = FindObject(args);
      if (!root) return Answer(out, false, "no object at " + args);
      if (!root->ActiveInHierarchy()) return Answer(out, false, args + " is inactive");
      WriteTree(root, lines);
    }
    out << lines.str();
    return Answer(out, true, "");
  }
  if (command == "fields") {
    if (args.empty()) return Answer(out, false, "fields needs a PATH");
    SceneObject* o = FindObject(args);
    if (!o) return Answer(out, false, "no object at " + args);
    WriteFields(*o, out);
    return Answer(out, true, "");
  }
  if (command == "state") {
    if (!args.empty()) return Answer(out, false, "state takes no arguments, got \"" + args + "\"");
    auto& providers = Providers();
    std::erase_if(providers, [](const Provider& p) { return p.owner.expired(); });
    if (providers.empty()) return Answer(out, true, "");  // nothing holds any state yet
    std::vector<std::string> lines;
    std::string failure;
    try {
      lines = providers.back().lines();
    } catch (const std::exception& e) {
      failure = e.what();
    } catch (...) {
      failure = "unknown error";
    }
    if (!failure.empty()) return Answer(out, false, "the state cannot be read: " + failure);
    for (const std::string& l : lines) out << " " << l << "\n";
    return Answer(out, true, "");
  }
  if (command == "log") {
    for (const LogLine& l : Log::TakeRecent()) {
      std::string text = l.text;
      for (size_t i = 0; (i = text.find('\n', i)) != std::string::npos;) text.replace(i, 1, "\\n");
      out << " " << Log::LevelName(l.level) << ": " << text << "\n";
    }
    return Answer(out, true, "");
  }
  if (command == "quit") {
    quit = true;
    FrameLoop::Quit();
    return Answer(out, true, "");
  }
  return Answer(out, false, "unknown command \"" + command + "\"");
}

// Returns the number of failed commands, 0 when all went well; a failure does not stop the script.
// Both quit checks come before getline, so that after a quit it does not block waiting for another
// line.
int Driver::Run(std::istream& in, std::ostream& out) {
  std::string line;
  // The game may end on its own (its window closed, a quit button); the script ends with it.
  while (!quit && !FrameLoop::QuitRequested() && std::getline(in, line)) Execute(line, out);
  return failures;
}

}  // namespace Engine

namespace {
// Whatever links this module is reset with it (Engine::ResetAll).
const Engine::ResetRegistration resetDriver(Engine::ResetStage::Services, "driver",
                                            [] { Engine::Driver::ResetStateProviders(); });
}  // namespace
