#include "karv/explore/Explorer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <thread>
#include <unordered_map>

#include "engine/ads/AdsStandIn.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/loop/Driver.h"
#include "engine/loop/FrameLoop.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "karv/hints/Hint.h"
#include "karv/inputs/InputChecker.h"
#include "karv/inputs/InputView.h"
#include "karv/items/ItemBox.h"
#include "karv/items/ItemIcon.h"
#include "karv/items/ItemView.h"
#include "karv/room/RoomView.h"
#include "karv/services/SceneController.h"
#include "karv/settings/GameSettings.h"
#include "karv/settings/KarvSettingManager.h"
#include "karv/settings/PrefsManager.h"
#include "karv/state/LoadedRoomModel.h"
#include "karv/state/RoomModel.h"
#include "karv/views/SettingsButton.h"

namespace Karv {

namespace {

using Engine::SceneObject;

// Settling after an action: at least MIN_SETTLE seconds, then until input has been free for CALM
// seconds, at most MAX_SETTLE (a looping animation never ends, a freeze does).
constexpr double SETTLE_STEP = 0.1, MIN_SETTLE = 0.5, CALM = 0.6, MAX_SETTLE = 12;
// Strokes across a drag target go from and to these fractions of its visible rectangle.
constexpr float STROKE_FROM = 0.2F, STROKE_TO = 0.8F;
constexpr int STROKE_MOVES = 6;
// A finding of one kind is listed this often; the rest are counted.
constexpr int LISTED_PER_KIND = 3;
constexpr std::chrono::seconds PROGRESS_EVERY{10};
constexpr const char* ESCAPED_KEY = "<escaped>";
// The name the hint window finds its button by: the hint button is the window's, not the room's.
constexpr const char* HINT_BUTTON = "HintButton";

// ---- a byte stream of length-prefixed texts and numbers, for the pipes between processes

class Writer {
 public:
  void Text(const std::string& text) {
    data += std::to_string(text.size()) + ":";
    data += text;
  }
  void Number(long long value) { Text(std::to_string(value)); }
  void Texts(const std::vector<std::string>& texts) {
    Number(static_cast<long long>(texts.size()));
    for (const auto& text : texts) Text(text);
  }
  const std::string& Data() const { return data; }

 private:
  std::string data;
};

class Reader {
 public:
  explicit Reader(const std::string& data) : data(data) {}
  std::string Text() {
    const std::size_t colon = data.find(':', at);
    if (!ok || colon == std::string::npos) return Fail();
    std::size_t size = 0;
    for (std::size_t i = at; i < colon; ++i) {
      if (data[i] < '0' || data[i] > '9') return Fail();
      size = size * 10 + static_cast<std::size_t>(data[i] - '0');
    }
    if (colon + 1 + size > data.size()) return Fail();
    std::string text = data.substr(colon + 1, size);
    at = colon + 1 + size;
    return text;
  }
  long long Number() {
    const std::string text = Text();
    return ok && !text.empty() ? std::stoll(text) : 0;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts(static_cast<std::size_t>(std::max(0LL, Number())));
    for (auto& text : texts) text = Text();
    return texts;
  }
  bool Ok() const { return ok; }

 private:
  std::string Fail() {
    ok = false;
    return "";
  }
  const std::string& data;
  std::size_t at = 0;
  bool ok = true;
};

bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads until the end of the stream; false on a read error.
bool ReadAll(int fd, std::string& data) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    data.append(buffer, static_cast<std::size_t>(n));
  }
}

// ---- a state of the room

struct Snapshot {
  std::vector<std::string> store;  // "key=i123" or "key=stext", sorted by key
  std::string face, input, item;
  bool tutorial = false;  // the tutorial's overlay is over the room
  std::string previous;   // the face shown before `face`: where a close-up's back button leads

  std::string Key() const {
    Writer w;
    w.Texts(store);
    w.Text(face);
    w.Text(input);
    w.Text(item);
    w.Number(tutorial ? 1 : 0);
    return w.Data();
  }
  void Write(Writer& w) const {
    w.Texts(store);
    w.Text(face);
    w.Text(input);
    w.Text(item);
    w.Number(tutorial ? 1 : 0);
    w.Text(previous);
  }
  static Snapshot Read(Reader& r) {
    Snapshot s;
    s.store = r.Texts();
    s.face = r.Text();
    s.input = r.Text();
    s.item = r.Text();
    s.tutorial = r.Number() != 0;
    s.previous = r.Text();
    return s;
  }
  // The integer stored under `key`, or 0.
  int Int(const std::string& key) const {
    const std::string prefix = key + "=i";
    for (const auto& entry : store)
      if (entry.rfind(prefix, 0) == 0) return std::atoi(entry.c_str() + prefix.size());
    return 0;
  }
};

Snapshot Capture(RoomModel& model) {
  Snapshot s;
  for (const std::string& key : Engine::Preferences::Keys())
    s.store.push_back(key + "=" +
                      (Engine::Preferences::HasInt(key) ? "i" + std::to_string(Engine::Preferences::GetInt(key))
                                                        : "s" + Engine::Preferences::GetString(key)));
  s.face = model.currentFace.GetValue();
  s.input = model.inputViewed.GetValue();
  s.item = model.itemViewed.GetValue();
  s.tutorial = model.tutorialVisible.GetValue();
  return s;
}

void WriteStore(const Snapshot& s) {
  Engine::Preferences::DeleteAll();
  for (const std::string& entry : s.store) {
    const std::size_t eq = entry.find('=');
    if (eq == std::string::npos || eq + 1 >= entry.size()) continue;
    const std::string key = entry.substr(0, eq), value = entry.substr(eq + 2);
    if (entry[eq + 1] == 'i') Engine::Preferences::SetInt(key, std::atoi(value.c_str()));
    else Engine::Preferences::SetString(key, value);
  }
}

// What a line of the store says, for a finding: the entries of `a` that `b` lacks, and back.
std::string StoreDifference(const Snapshot& a, const Snapshot& b) {
  std::vector<std::string> onlyA, onlyB;
  std::set_difference(a.store.begin(), a.store.end(), b.store.begin(), b.store.end(), std::back_inserter(onlyA));
  std::set_difference(b.store.begin(), b.store.end(), a.store.begin(), a.store.end(), std::back_inserter(onlyB));
  std::string text;
  for (const auto& e : onlyA) text += " -" + e;
  for (const auto& e : onlyB) text += " +" + e;
  if (a.face != b.face) text += " face " + a.face + " -> " + b.face;
  if (a.input != b.input) text += " input view \"" + a.input + "\" -> \"" + b.input + "\"";
  if (a.item != b.item) text += " close-up \"" + a.item + "\" -> \"" + b.item + "\"";
  if (a.tutorial != b.tutorial) text += b.tutorial ? " the tutorial shows" : " the tutorial is gone";
  return text;
}

// ---- the game's objects

template <class T>
std::vector<T*> ComponentsInScenes(bool includeInactive = false) {
  std::vector<T*> found;
  for (const auto& scene : Engine::World::Scenes())
    for (const auto& root : scene->Roots())
      for (T* component : root->template GetComponentsInChildren<T>(includeInactive)) found.push_back(component);
  return found;
}

template <class T>
T* FirstInScenes() {
  auto all = ComponentsInScenes<T>();
  return all.empty() ? nullptr : all.front();
}

bool TakesTaps(const SceneObject& object) {
  for (const auto& component : object.Components())
    if (dynamic_cast<const Engine::IPointerClickHandler*>(component.get()) ||
        dynamic_cast<const Engine::IPointerDownHandler*>(component.get()))
      return true;
  return false;
}

bool TakesDrags(const SceneObject& object) {
  for (const auto& component : object.Components())
    if (dynamic_cast<const Engine::IDragHandler*>(component.get())) return true;
  return false;
}

bool Hidden(const SceneObject& object) {
  if (!object.ActiveSelf()) return true;
  const auto* group = object.GetComponent<Engine::CanvasGroup>();
  return group && group->Alpha() < 0.01F;
}

// What the player sees of the room: every shown object of the room view, the windows and the
// inventory, with its text. Which icon is selected is no part of the saved game.
void Describe(const SceneObject& object, const std::set<const SceneObject*>& skipped, std::vector<std::string>& lines) {
  if (Hidden(object) || skipped.count(&object)) return;
  std::string line = object.Path();
  if (const auto* text = object.GetComponent<Engine::Text>()) line += " " + Engine::Driver::Quote(text->PlainText());
  lines.push_back(line);
  for (const auto& child : object.Children()) Describe(*child, skipped, lines);
}

std::vector<std::string> Shown() {
  std::vector<std::string> lines;
  std::vector<const SceneObject*> roots;
  if (auto* v = FirstInScenes<RoomView>()) roots.push_back(v->Object());
  if (auto* v = FirstInScenes<InputView>()) roots.push_back(v->Object());
  if (auto* v = FirstInScenes<ItemView>()) roots.push_back(v->Object());
  if (auto* v = FirstInScenes<ItemBox>()) roots.push_back(v->Object());
  std::set<const SceneObject*> markers;
  for (const ItemIcon* icon : ComponentsInScenes<ItemIcon>(true))
    if (icon->SelectionMarker()) markers.insert(icon->SelectionMarker());
  for (const SceneObject* root : roots)
    if (root && root->ActiveInHierarchy()) Describe(*root, markers, lines);
  // The order of siblings is no part of what is seen.
  std::sort(lines.begin(), lines.end());
  return lines;
}

bool Skipped(const SceneObject& object) {
  return object.Name() == HINT_BUTTON || object.GetComponent<SettingsButton>() || object.GetComponent<ItemIcon>();
}

// Every active object below `object` that takes taps (or drags), outside the inventory and the top
// bar's buttons.
void Collect(SceneObject& object, std::vector<SceneObject*>& taps, std::vector<SceneObject*>& drags) {
  if (Hidden(object) || Skipped(object)) return;
  if (TakesTaps(object)) taps.push_back(&object);
  if (TakesDrags(object)) drags.push_back(&object);
  for (const auto& child : object.Children()) Collect(*child, taps, drags);
}

Engine::Vector2 Centre(const Engine::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

std::string TapLine(const SceneObject& object) { return "tap " + object.Path(); }

std::string PointLine(const char* command, Engine::Vector2 world) {
  const Engine::Vector2 p = Engine::Input::WorldToWindow(world);
  return std::string(command) + " " + std::to_string(static_cast<int>(std::lround(p.x))) + " " +
         std::to_string(static_cast<int>(std::lround(p.y)));
}

// The first object below `object` (itself included) that takes taps.
SceneObject* FirstTaking(SceneObject& object) {
  if (TakesTaps(object)) return &object;
  for (const auto& child : object.Children())
    if (child->ActiveSelf())
      if (SceneObject* found = FirstTaking(*child)) return found;
  return nullptr;
}

using Action = std::vector<std::string>;  // driver commands

std::vector<Action> Actions() {
  std::vector<SceneObject*> candidates, dragged;
  for (const auto& scene : Engine::World::Scenes())
    for (const auto& root : scene->Roots()) Collect(*root, candidates, dragged);

  // One tap per object a press reaches, at the centre of the first candidate that reaches it.
  std::vector<std::string> targets;
  std::set<const SceneObject*> reached;
  for (SceneObject* candidate : candidates) {
    const Engine::Rect visible = Engine::Input::VisibleRect(*candidate);
    if (visible.width <= 0 || visible.height <= 0) continue;
    const SceneObject* pressed = Engine::Input::PressTarget(Centre(visible));
    if (!pressed || !reached.insert(pressed).second) continue;
    targets.push_back(TapLine(*candidate));
  }

  std::vector<Action> actions;
  for (const auto& target : targets) actions.push_back({target});
  actions.push_back({"key back"});

  // Each held item selected, then its icon again (the close-up) or any target.
  for (ItemIcon* icon : ComponentsInScenes<ItemIcon>()) {
    if (Hidden(*icon->Object())) continue;
    SceneObject* button = FirstTaking(*icon->Object());
    if (!button || Engine::Input::VisibleRect(*button).width <= 0) continue;
    const std::string select = TapLine(*button);
    actions.push_back({select, select});
    for (const auto& target : targets) actions.push_back({select, target});
  }

  // Strokes across what takes drags: left to right, right to left, down, up.
  for (SceneObject* object : dragged) {
    const Engine::Rect r = Engine::Input::VisibleRect(*object);
    if (r.width <= 0 || r.height <= 0) continue;
    auto at = [&r](float fx, float fy) { return Engine::Vector2{r.x + r.width * fx, r.y + r.height * fy}; };
    const std::pair<Engine::Vector2, Engine::Vector2> strokes[] = {
        {at(STROKE_FROM, 0.5F), at(STROKE_TO, 0.5F)},
        {at(STROKE_TO, 0.5F), at(STROKE_FROM, 0.5F)},
        {at(0.5F, STROKE_TO), at(0.5F, STROKE_FROM)},
        {at(0.5F, STROKE_FROM), at(0.5F, STROKE_TO)},
    };
    for (const auto& [from, to] : strokes) {
      Action stroke{PointLine("press", from)};
      for (int i = 1; i <= STROKE_MOVES; ++i) {
        const float t = static_cast<float>(i) / STROKE_MOVES;
        stroke.push_back(PointLine("move", {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}));
      }
      stroke.push_back(PointLine("release", to));
      actions.push_back(stroke);
    }
  }

  // Every code lock shown: a code it accepts and one it refuses.
  for (InputChecker* checker : ComponentsInScenes<InputChecker>()) {
    for (const std::vector<int>& code : {checker->Key(), checker->RefusedCode()}) {
      if (code.empty()) continue;
      Action entry;
      for (SceneObject* tap : checker->TapsToEnter(code))
        if (tap) entry.push_back(TapLine(*tap));
      if (!entry.empty()) actions.push_back(entry);
    }
  }
  return actions;
}

// ---- playing

void RunSeconds(double seconds) {
  const double frames = seconds * 1e9 / static_cast<double>(Engine::Time::FrameStepNanos());
  Engine::FrameLoop::RunFrames(std::max(1, static_cast<int>(std::ceil(frames))));
}

// Lets what the last action started play out; answers the seconds it took.
double Settle(const bool& escaped) {
  double calm = 0, t = 0;
  while (t < MAX_SETTLE) {
    RunSeconds(SETTLE_STEP);
    t += SETTLE_STEP;
    if (escaped) break;
    calm = SceneController::IsFreezing() ? 0 : calm + SETTLE_STEP;
    if (t >= MIN_SETTLE && calm >= CALM) break;
  }
  return t;
}

bool LoadRoom(const std::string& scene, bool load) {
  GameSettings::load = load;
  if (!Engine::SceneManager::LoadScene(scene)) return false;
  Engine::FrameLoop::RunFrames(2);
  return LoadedRoomModel() != nullptr;
}

// The game as a player who has accepted the consent finds it, with nothing that reaches the network
// or shows an advertisement in the way.
void PrepareGame() {
  auto device = std::make_unique<Engine::RecordingDevice>();
  device->language = "en";
  Engine::Device::Set(std::move(device));
  constexpr double NEVER = 1e9;
  Engine::AdsStandIn::SetInitializeDelay(NEVER);
  KarvSettings settings = KarvSettingManager::GetSettings();
  settings.host.clear();
  KarvSettingManager::SetSettings(settings);
  GameSettings::language = LanguageType::En;
  Engine::Preferences::DeleteAll();
  PrefsManager::SavePolicyAccepted();
}

bool IsFault(const Engine::LogLine& line) {
  return line.level == Engine::LogLevel::Error || line.text.find("unknown message key") != std::string::npos;
}

std::vector<std::string> Faults(const Engine::LogCapture& log) {
  std::vector<std::string> lines;
  for (const auto& line : log.Lines())
    if (IsFault(line)) lines.push_back(line.text);
  return lines;
}

// What one action came to.
struct Outcome {
  enum Kind { Reached = 0, Escaped = 1, Crashed = 2, Hung = 3, Unplayable = 4 };
  int kind = Reached;
  Snapshot state;
  std::vector<std::string> shown;
  std::vector<std::string> faults;
  std::vector<std::string> flags;  // the flags set when the player walked out
  std::string note;                // a failed command, a signal
  double seconds = 0;              // settling time, for the script

  void Write(Writer& w) const {
    w.Number(kind);
    state.Write(w);
    w.Texts(shown);
    w.Texts(faults);
    w.Texts(flags);
    w.Text(note);
    w.Number(static_cast<long long>(std::lround(seconds * 10)));
  }
  static Outcome Read(Reader& r) {
    Outcome o;
    o.kind = static_cast<int>(r.Number());
    o.state = Snapshot::Read(r);
    o.shown = r.Texts();
    o.faults = r.Texts();
    o.flags = r.Texts();
    o.note = r.Text();
    o.seconds = static_cast<double>(r.Number()) / 10;
    return o;
  }
};

// Plays the commands on the room as it is and describes where they led.
Outcome Play(const Action& action, const std::string& previousFace) {
  Outcome outcome;
  RoomModel* model = LoadedRoomModel();
  if (!model) {
    outcome.kind = Outcome::Unplayable;
    outcome.note = "no room is loaded";
    return outcome;
  }
  bool escaped = false;
  std::vector<std::string> flagsAtEscape;
  // Ends with this play: a replay plays several on one model.
  const Engine::Connection listening = model->Escaped().ConnectScoped([&escaped, &flagsAtEscape, model] {
    escaped = true;
    for (const std::string& flag : model->Keys())
      if (model->GetFlag(flag)) flagsAtEscape.push_back(flag);
  });
  const std::string faceBefore = model->currentFace.GetValue();
  Engine::LogCapture log;
  Engine::Driver driver;
  for (const std::string& line : action) {
    std::ostringstream answer;
    if (!driver.Execute(line, answer) && outcome.note.empty()) {
      outcome.note = line + ": " + answer.str();
      while (!outcome.note.empty() && outcome.note.back() == '\n') outcome.note.pop_back();
    }
    if (escaped) break;
  }
  outcome.seconds = Settle(escaped);
  outcome.faults = Faults(log);
  if (escaped) {
    outcome.kind = Outcome::Escaped;
    outcome.flags = flagsAtEscape;
    return outcome;
  }
  model = LoadedRoomModel();
  if (!model) {
    outcome.kind = Outcome::Unplayable;
    outcome.note = "the room scene is gone";
    return outcome;
  }
  outcome.state = Capture(*model);
  outcome.state.previous = outcome.state.face != faceBefore ? faceBefore : previousFace;
  outcome.shown = Shown();
  return outcome;
}

// How a child that did not end well ended: "hangs" (its alarm), "crashes (...)" or its status.
std::string Ending(int status) {
  if (!WIFSIGNALED(status)) return "ends with status " + std::to_string(WEXITSTATUS(status));
  if (WTERMSIG(status) == SIGALRM) return "hangs";
  return std::string("crashes (") + strsignal(WTERMSIG(status)) + ")";
}

// Runs `work` in a child process and answers what it wrote, or how it ended.
bool InChild(const std::function<std::string()>& work, double seconds, std::string& data, std::string& ending) {
  int fds[2];
  if (pipe(fds) != 0) {
    ending = "cannot make a pipe";
    return false;
  }
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    ending = "cannot fork";
    return false;
  }
  if (pid == 0) {
    close(fds[0]);
    if (seconds > 0) alarm(static_cast<unsigned>(std::ceil(seconds)));
    const bool written = WriteAll(fds[1], work());
    _exit(written ? 0 : 3);
  }
  close(fds[1]);
  ReadAll(fds[0], data);
  close(fds[0]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  ending = Ending(status);
  return false;
}

Outcome PlayInChild(const Action& action, const std::string& previousFace, double seconds) {
  std::string data, ending;
  if (InChild(
          [&] {
            Writer w;
            Play(action, previousFace).Write(w);
            return w.Data();
          },
          seconds, data, ending)) {
    Reader r(data);
    Outcome outcome = Outcome::Read(r);
    if (r.Ok()) return outcome;
    ending = "answers garbage";
  }
  Outcome outcome;
  outcome.kind = ending == "hangs" ? Outcome::Hung : Outcome::Crashed;
  outcome.note = ending;
  return outcome;
}

// ---- one state's expansion, in a process of its own

struct Expansion {
  Snapshot restored;
  std::vector<std::string> shown;
  std::vector<std::string> faults;  // logged while Continue restored it
  bool replayed = false;            // reached by playing a new game again, not by Continue
  bool hintWindow = false;
  std::string hint;  // the flag of the entry that applies ("" none)
  std::vector<std::string> negative;
  std::vector<Action> actions;
  std::vector<Outcome> outcomes;
  std::string problem;

  void Write(Writer& w) const {
    restored.Write(w);
    w.Texts(shown);
    w.Texts(faults);
    w.Number(replayed ? 1 : 0);
    w.Number(hintWindow ? 1 : 0);
    w.Text(hint);
    w.Texts(negative);
    w.Number(static_cast<long long>(actions.size()));
    for (std::size_t i = 0; i < actions.size(); ++i) {
      w.Texts(actions[i]);
      outcomes[i].Write(w);
    }
    w.Text(problem);
  }
  static Expansion Read(Reader& r) {
    Expansion e;
    e.restored = Snapshot::Read(r);
    e.shown = r.Texts();
    e.faults = r.Texts();
    e.replayed = r.Number() != 0;
    e.hintWindow = r.Number() != 0;
    e.hint = r.Text();
    e.negative = r.Texts();
    const long long count = r.Number();
    for (long long i = 0; i < count && r.Ok(); ++i) {
      e.actions.push_back(r.Texts());
      e.outcomes.push_back(Outcome::Read(r));
    }
    e.problem = r.Text();
    return e;
  }
};

// Continue on the saved game: the room as a restart shows it, before any face is walked to.
bool RestoreStore(const std::string& scene, const Snapshot& state) {
  WriteStore(state);
  return LoadRoom(scene, true);
}

// Then the face, the one before it and the windows as they were.
void RestoreFace(const Snapshot& state) {
  RoomModel* model = LoadedRoomModel();
  RoomView* view = FirstInScenes<RoomView>();
  auto isFace = [view](const std::string& face) { return view && view->Units().count(face) != 0; };
  const bool never = false;
  if (!state.previous.empty() && state.previous != state.face && isFace(state.previous) &&
      model->currentFace.GetValue() != state.previous) {
    model->currentFace.SetValue(state.previous);
    Settle(never);
  }
  if (model->currentFace.GetValue() != state.face && isFace(state.face)) model->currentFace.SetValue(state.face);
  if (!state.input.empty()) model->inputViewed.SetValue(state.input);
  if (!state.item.empty()) model->itemViewed.SetValue(state.item);
  Settle(never);
}

// A new game played along `path`, each action settled: how a state that Continue cannot resume (no
// saved game is offered yet) is reached again.
bool Replay(const std::string& scene, const std::vector<Action>& path) {
  Engine::Preferences::DeleteAll();
  PrefsManager::SavePolicyAccepted();
  if (!LoadRoom(scene, false)) return false;
  const bool never = false;
  Settle(never);
  std::string previous;
  for (const Action& action : path) {
    // Every action was first played on a restored state, where nothing is selected.
    if (RoomModel* model = LoadedRoomModel()) model->itemSelected.SetValue("");
    Play(action, previous);
    if (RoomModel* model = LoadedRoomModel()) previous = model->currentFace.GetValue();
    else return false;
  }
  return true;
}

// Reaching a state may hang as an action may; the actions' processes keep their own time.
void Alarm(const ExplorerOptions& options, std::size_t actions) {
  alarm(static_cast<unsigned>(std::ceil(options.actionSeconds * static_cast<double>(actions + 1))));
}

// The state reached (by Continue on the room as RestoreStore left it, or by playing `path` from a new
// game), judged as it stands, and every action tried on it. `log` has listened since the room loaded.
Expansion Expand(const ExplorerOptions& options, const Snapshot& state, const std::vector<Action>& path, bool replay,
                 const Engine::LogCapture& log) {
  Expansion e;
  e.replayed = replay || state.Int(PrefsManager::FIRST_KEY) != 1;
  Alarm(options, e.replayed ? path.size() : 0);
  bool reached = true;
  if (e.replayed) reached = Replay(options.scene, path);
  else RestoreFace(state);
  alarm(0);
  if (!reached) {
    e.problem = "a new game does not load the room scene " + options.scene;
    return e;
  }
  e.faults = Faults(log);
  RoomModel& model = *LoadedRoomModel();
  e.restored = Capture(model);
  e.restored.previous = state.previous;
  e.shown = Shown();
  // The hint window keeps its object inactive while closed.
  if (const auto hints = ComponentsInScenes<Hint>(true); !hints.empty()) {
    e.hintWindow = true;
    e.hint = hints.front()->GetHint().name;
  }
  for (const ItemData& item : model.roomConfiguration.itemData)
    if (model.GetNumber(item.name) < 0)
      e.negative.push_back(item.name + " " + std::to_string(model.GetNumber(item.name)));
  // Below zero a count can go on falling without end: the fault is said, and play stops there.
  if (!e.negative.empty()) return e;
  e.actions = Actions();

  for (const Action& action : e.actions)
    e.outcomes.push_back(PlayInChild(action, state.previous, options.actionSeconds));
  return e;
}

// A state to expand, as the process that expands it is told.
struct Task {
  Snapshot state;
  std::vector<Action> path;
  bool replay = false;
};

// The right to run: a pipe holding one byte per job. Whoever plays takes a byte first and gives it
// back when done, so that however many processes wait, only as many play at once as there are jobs.
// Its reading end does not block: whoever polls for a byte may find another took it.
struct Tokens {
  int read = -1, write = -1;

  void Take() const {
    for (;;) {
      pollfd p{read, POLLIN, 0};
      poll(&p, 1, -1);
      char byte = 0;
      if (::read(read, &byte, 1) == 1) return;
    }
  }
  bool TryTake() const {
    char byte = 0;
    return ::read(read, &byte, 1) == 1;
  }
  void Give() const {
    const char byte = 1;
    while (::write(write, &byte, 1) < 0 && errno == EINTR) {
    }
  }
};

// The expansions of states that share one saved game, in one process: Continue loads the room once,
// and each state is walked to and expanded in a process forked from it, so that none sees what
// another did, as many at once as tokens allow. A state that is replayed (no saved game to
// continue, or Continue brings it back otherwise) comes alone. Writes, per state in the order
// given, whether its process ended well and then its expansion or how it ended.
std::string ExpandAll(const ExplorerOptions& options, const std::vector<Task>& tasks, const Tokens& tokens) {
  Engine::LogCapture log;
  const bool replayed =
      tasks.size() == 1 && (tasks.front().replay || tasks.front().state.Int(PrefsManager::FIRST_KEY) != 1);
  Writer w;
  if (!replayed) {
    tokens.Take();
    Alarm(options, 0);
    const bool loaded = RestoreStore(options.scene, tasks.front().state);
    alarm(0);
    tokens.Give();
    if (!loaded) {
      Expansion e;
      e.problem = "Continue does not load the room scene " + options.scene;
      Writer one;
      e.Write(one);
      for (std::size_t i = 0; i < tasks.size(); ++i) {
        w.Number(1);
        w.Text(one.Data());
      }
      return w.Data();
    }
  }
  struct Child {
    int fd = -1;
    pid_t pid = -1;
    std::string data;
    int status = 0;
  };
  std::vector<Child> children(tasks.size());
  std::size_t next = 0, done = 0;
  while (done < tasks.size()) {
    std::vector<pollfd> polls;
    std::vector<std::size_t> which;
    for (std::size_t i = 0; i < children.size(); ++i)
      if (children[i].fd >= 0) {
        polls.push_back({children[i].fd, POLLIN, 0});
        which.push_back(i);
      }
    const bool wanting = next < tasks.size();
    if (wanting) polls.push_back({tokens.read, POLLIN, 0});
    if (poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) _exit(4);
    if (wanting && (polls.back().revents & POLLIN) && tokens.TryTake()) {
      Child& child = children[next];
      const Task& task = tasks[next];
      ++next;
      int fds[2];
      if (pipe(fds) != 0) _exit(4);
      std::fflush(nullptr);
      child.pid = fork();
      if (child.pid == 0) {
        close(fds[0]);
        for (const Child& other : children)
          if (other.fd >= 0) close(other.fd);
        Writer one;
        Expand(options, task.state, task.path, task.replay, log).Write(one);
        _exit(WriteAll(fds[1], one.Data()) ? 0 : 3);
      }
      close(fds[1]);
      if (child.pid < 0) _exit(4);
      child.fd = fds[0];
    }
    for (std::size_t k = 0; k < which.size(); ++k) {
      if (!(polls[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Child& child = children[which[k]];
      char buffer[1 << 16];
      const ssize_t n = ::read(child.fd, buffer, sizeof buffer);
      if (n > 0) {
        child.data.append(buffer, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      close(child.fd);
      child.fd = -1;
      while (waitpid(child.pid, &child.status, 0) < 0 && errno == EINTR) {
      }
      tokens.Give();
      ++done;
    }
  }
  for (const Child& child : children) {
    const bool ended = WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0;
    w.Number(ended ? 1 : 0);
    w.Text(ended ? child.data : Ending(child.status));
  }
  return w.Data();
}

void WriteTasks(Writer& w, const std::vector<Task>& tasks) {
  w.Number(static_cast<long long>(tasks.size()));
  for (const Task& task : tasks) {
    task.state.Write(w);
    w.Number(static_cast<long long>(task.path.size()));
    for (const Action& action : task.path) w.Texts(action);
    w.Number(task.replay ? 1 : 0);
  }
}

std::vector<Task> ReadTasks(Reader& r) {
  std::vector<Task> tasks(static_cast<std::size_t>(std::max(0LL, r.Number())));
  for (Task& task : tasks) {
    task.state = Snapshot::Read(r);
    const long long steps = r.Number();
    for (long long i = 0; i < steps && r.Ok(); ++i) task.path.push_back(r.Texts());
    task.replay = r.Number() != 0;
  }
  return tasks;
}

// What the spawner answers when a job ends: which one, and how.
struct JobEnd {
  int order = 0;
  int status = 0;
};

// Sends a job's number and the ends of its pipes (the tasks in, the expansions out).
bool SendJob(int socket, int order, int in, int out) {
  iovec data{&order, sizeof order};
  alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))] = {};
  msghdr message{};
  message.msg_iov = &data;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  cmsghdr* header = CMSG_FIRSTHDR(&message);
  header->cmsg_level = SOL_SOCKET;
  header->cmsg_type = SCM_RIGHTS;
  header->cmsg_len = CMSG_LEN(2 * sizeof(int));
  const int fds[2] = {in, out};
  std::memcpy(CMSG_DATA(header), fds, sizeof fds);
  ssize_t sent = 0;
  while ((sent = sendmsg(socket, &message, 0)) < 0 && errno == EINTR) {
  }
  return sent == static_cast<ssize_t>(sizeof order);
}

bool ReceiveJob(int socket, int& order, int& in, int& out) {
  iovec data{&order, sizeof order};
  alignas(cmsghdr) char control[CMSG_SPACE(2 * sizeof(int))] = {};
  msghdr message{};
  message.msg_iov = &data;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  ssize_t got = 0;
  while ((got = recvmsg(socket, &message, 0)) < 0 && errno == EINTR) {
  }
  const cmsghdr* header = CMSG_FIRSTHDR(&message);
  if (got != static_cast<ssize_t>(sizeof order) || !header || header->cmsg_type != SCM_RIGHTS ||
      header->cmsg_len != CMSG_LEN(2 * sizeof(int)))
    return false;
  int fds[2];
  std::memcpy(fds, CMSG_DATA(header), sizeof fds);
  in = fds[0];
  out = fds[1];
  return true;
}

// The spawner: a process forked from the warm room before the exploration grows, that forks every
// job, so that what a job and its forks copy is the room and not the explorer's record of every
// state. It reads a job's tasks from the pipe sent with it and answers each job's end on the socket;
// it ends when the explorer closes the socket and its jobs have ended.
[[noreturn]] void Spawn(int socket, const ExplorerOptions& options, const Tokens& tokens) {
  std::map<pid_t, int> orders;
  bool open = true;
  while (open || !orders.empty()) {
    if (open) {
      pollfd p{socket, POLLIN, 0};
      constexpr int REAP_MILLISECONDS = 20;
      poll(&p, 1, orders.empty() ? -1 : REAP_MILLISECONDS);
      int order = 0, in = -1, out = -1;
      if ((p.revents & (POLLIN | POLLHUP | POLLERR)) && !ReceiveJob(socket, order, in, out)) open = false;
      else if (in >= 0) {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
          close(socket);
          std::string data;
          ReadAll(in, data);
          close(in);
          Reader reader(data);
          const std::vector<Task> tasks = ReadTasks(reader);
          _exit(reader.Ok() && WriteAll(out, ExpandAll(options, tasks, tokens)) ? 0 : 3);
        }
        close(in);
        close(out);
        if (pid > 0) orders[pid] = order;
        else {
          const JobEnd end{order, 4 << 8};
          (void)!send(socket, &end, sizeof end, MSG_NOSIGNAL);
        }
      }
    }
    int status = 0;
    for (pid_t pid; (pid = waitpid(-1, &status, open ? WNOHANG : 0)) > 0;) {
      const auto it = orders.find(pid);
      if (it == orders.end()) continue;
      const JobEnd end{it->second, status};
      (void)!send(socket, &end, sizeof end, MSG_NOSIGNAL);
      orders.erase(it);
      if (!open) break;
    }
  }
  _exit(0);
}

// ---- the graph

struct Node {
  Snapshot state;
  std::vector<std::string> shown;  // as the play that first reached it saw it
  int parent = -1;
  Action via;
  double viaSeconds = 0;
  std::vector<int> next;
  bool escapes = false;  // an action from here walks out
  std::vector<std::string> escapeFlags;
  std::string hint;
  bool expanded = false;
  bool stopped = false;  // a count below zero: not played on, and not judged
  // Continue brings it back otherwise: it is expanded once more as reached by play, for the player
  // who does not restart.
  bool replay = false;
};

class Graph {
 public:
  explicit Graph(const ExplorerOptions& options) : options(options) {}

  ExplorerResult Run() {
    const auto began = std::chrono::steady_clock::now();
    ExplorerResult result = Explore();
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    return result;
  }

 private:
  const ExplorerOptions& options;
  std::vector<Node> nodes;
  std::unordered_map<std::string, int> index;
  // States to expand, in groups that share a saved game (see ExpandAll).
  std::deque<std::vector<int>> queue;
  std::vector<int> fresh;  // states queued by the expansions being taken, not yet grouped
  ExplorerResult result;
  std::map<std::string, std::pair<int, std::string>> kinds;  // findings per kind, and the first one said

  // The actions that first reached the node from a new game.
  std::vector<Action> Path(int node) const {
    std::vector<Action> path;
    for (int at = node; at >= 0 && nodes[static_cast<std::size_t>(at)].parent >= 0;
         at = nodes[static_cast<std::size_t>(at)].parent)
      path.push_back(nodes[static_cast<std::size_t>(at)].via);
    std::reverse(path.begin(), path.end());
    return path;
  }

  std::vector<std::string> Script(int node) const {
    std::vector<std::vector<std::string>> steps;
    for (int at = node; at >= 0 && nodes[static_cast<std::size_t>(at)].parent >= 0;
         at = nodes[static_cast<std::size_t>(at)].parent) {
      const Node& n = nodes[static_cast<std::size_t>(at)];
      std::vector<std::string> step = n.via;
      char wait[32];
      std::snprintf(wait, sizeof wait, "wait %.1f", n.viaSeconds);
      step.push_back(wait);
      steps.push_back(step);
    }
    std::vector<std::string> script;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) script.insert(script.end(), it->begin(), it->end());
    return script;
  }

  void Find(const std::string& kind, const std::string& what, int node, const Action& then = {}) {
    auto& [count, first] = kinds[kind];
    if (count++ == 0) first = what;
    if (count > LISTED_PER_KIND) return;
    ExplorerFinding finding{what, Script(node)};
    finding.script.insert(finding.script.end(), then.begin(), then.end());
    result.findings.push_back(std::move(finding));
  }

  int Add(const Outcome& outcome, int parent, const Action& via) {
    const std::string key = outcome.state.Key();
    if (auto it = index.find(key); it != index.end()) return it->second;
    Node node;
    node.state = outcome.state;
    node.shown = outcome.shown;
    node.parent = parent;
    node.via = via;
    node.viaSeconds = outcome.seconds;
    nodes.push_back(std::move(node));
    const int id = static_cast<int>(nodes.size()) - 1;
    index.emplace(key, id);
    fresh.push_back(id);
    return id;
  }

  bool Replayed(int id) const {
    const Node& node = nodes[static_cast<std::size_t>(id)];
    return node.replay || node.state.Int(PrefsManager::FIRST_KEY) != 1;
  }

  // Queues what the last job taken reached, in groups of one saved game in the order first reached:
  // the grouping follows from the order jobs are taken, so it is the same for any number of jobs.
  void Group() {
    std::map<std::string, std::size_t> groupOf;
    for (int id : fresh) {
      if (Replayed(id)) {
        queue.push_back({id});
        continue;
      }
      Writer store;
      store.Texts(nodes[static_cast<std::size_t>(id)].state.store);
      const auto [it, added] = groupOf.emplace(store.Data(), queue.size());
      if (added) queue.push_back({id});
      else queue[it->second].push_back(id);
    }
    fresh.clear();
  }

  static std::string Joined(const Action& action) {
    std::string text;
    for (const auto& line : action) text += (text.empty() ? "" : "; ") + line;
    return text;
  }

  void Take(int id, const Expansion& e) {
    Node& node = nodes[static_cast<std::size_t>(id)];
    node.expanded = true;
    if (!e.problem.empty()) {
      Find("restore", e.problem, id);
      return;
    }
    const bool again = node.replay;
    const std::string how = e.replayed ? "the same play from a new game" : "Continue";
    bool differs = true;
    if (e.restored.Key() != node.state.Key())
      Find("continue-state", how + " restores another state:" + StoreDifference(node.state, e.restored), id);
    else if (e.shown != node.shown)
      Find("continue-shown",
           how + " shows something else than the play that reached it: " + ShownDifference(node.shown, e.shown), id);
    else differs = false;
    if (differs && !e.replayed) {
      node.replay = true;
      fresh.push_back(id);
    }
    node.hint = e.hint;
    if (again) {
      TakeActions(id, e);
      return;
    }
    for (const auto& fault : e.faults) Find("continue-log", how + " logs: " + fault, id);
    if (e.hintWindow && e.hint.empty()) Find("no-hint", "no hint entry applies", id);
    for (const auto& count : e.negative) Find("negative", "an item count below zero: " + count, id);
    node.stopped = !e.negative.empty();
    TakeActions(id, e);
  }

  void TakeActions(int id, const Expansion& e) {
    for (std::size_t i = 0; i < e.actions.size(); ++i) {
      const Action& action = e.actions[i];
      const Outcome& outcome = e.outcomes[i];
      ++result.actions;
      for (const auto& fault : outcome.faults)
        Find("action-log:" + fault, Joined(action) + ": logs \"" + fault + "\"", id, action);
      switch (outcome.kind) {
        case Outcome::Escaped:
          nodes[static_cast<std::size_t>(id)].escapes = true;
          nodes[static_cast<std::size_t>(id)].escapeFlags = outcome.flags;
          ++result.escapes;
          break;
        case Outcome::Reached: {
          const int to = Add(outcome, id, action);
          nodes[static_cast<std::size_t>(id)].next.push_back(to);
          break;
        }
        default: Find("action-end", Joined(action) + ": " + outcome.note, id, action); break;
      }
    }
  }

  static std::string ShownDifference(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::set<std::string> a(before.begin(), before.end()), b(after.begin(), after.end());
    std::string text;
    int listed = 0;
    for (const auto& line : a)
      if (!b.count(line) && listed++ < 3) text += " before, not after: " + line + ";";
    for (const auto& line : b)
      if (!a.count(line) && listed++ < 6) text += " after, not before: " + line + ";";
    return text;
  }

  ExplorerResult Explore() {
    // The fresh start: a new game, in a process of its own like everything else.
    PrepareGame();
    {
      std::string data, ending;
      const bool started = InChild(
          [this] {
            Writer w;
            Outcome o;
            if (!LoadRoom(options.scene, false)) {
              o.kind = Outcome::Unplayable;
              o.note = "the room scene " + options.scene + " does not load with a room";
            } else {
              bool never = false;
              o.seconds = Settle(never);
              o.state = Capture(*LoadedRoomModel());
              o.shown = Shown();
            }
            o.Write(w);
            return w.Data();
          },
          options.actionSeconds, data, ending);
      Reader r(data);
      const Outcome start = started ? Outcome::Read(r) : Outcome{};
      if (!started || !r.Ok() || start.kind != Outcome::Reached) {
        result.problem = started ? start.note : "a new game " + ending;
        return result;
      }
      Add(start, -1, {});
    }
    // Warm the process that every state is forked from: the room's pictures are measured once here.
    LoadRoom(options.scene, false);

    const int jobs =
        options.jobs > 0 ? options.jobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    struct Running {
      int fd;
      std::vector<int> group;
      int order;  // the how-manieth job
      std::string data;
      bool read = false, ended = false;
      int status = 0;
    };
    struct Finished {
      std::vector<int> group;
      int status;
      std::string data;
    };
    // Tokens bound the processes that play; more jobs wait loaded, so that a big group of states
    // of one saved game plays on all cores while its neighbours load.
    Tokens tokens;
    {
      int fds[2];
      if (pipe(fds) != 0) {
        result.problem = "cannot make a pipe";
        return result;
      }
      fcntl(fds[0], F_SETFL, O_NONBLOCK);
      tokens = {fds[0], fds[1]};
      for (int i = 0; i < jobs; ++i) tokens.Give();
    }
    int spawner = -1;
    {
      int sockets[2];
      if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, sockets) != 0) {
        result.problem = "cannot make a socket";
        return result;
      }
      std::fflush(nullptr);
      const pid_t pid = fork();
      if (pid == 0) {
        close(sockets[0]);
        Spawn(sockets[1], options, tokens);
      }
      close(sockets[1]);
      if (pid < 0) {
        close(sockets[0]);
        result.problem = "cannot fork";
        return result;
      }
      spawner = sockets[0];
    }
    const int loaded = 2 * jobs;
    std::vector<Running> running;
    // Jobs are taken in the order they were started, whichever process ends first, so that states
    // are numbered, first reached and reported alike on every run and for any number of jobs.
    std::map<int, Finished> finished;
    int expandedCount = 0, started = 0, taken = 0;
    const auto began = std::chrono::steady_clock::now();
    auto nextProgress = began + PROGRESS_EVERY;
    auto stop = [&](const std::string& problem) {
      result.problem = problem;
      close(spawner);
      for (const Running& r : running)
        if (!r.read) close(r.fd);
      close(tokens.read);
      close(tokens.write);
      return result;
    };
    Group();
    while (!queue.empty() || !running.empty()) {
      while (static_cast<int>(running.size()) < loaded && !queue.empty()) {
        if (options.maxStates > 0 && expandedCount >= options.maxStates) {
          result.complete = false;
          queue.clear();
          break;
        }
        std::vector<int> group = std::move(queue.front());
        queue.pop_front();
        expandedCount += static_cast<int>(group.size());
        int in[2], out[2];
        if (pipe(in) != 0) return stop("cannot make a pipe");
        if (pipe(out) != 0) {
          close(in[0]);
          close(in[1]);
          return stop("cannot make a pipe");
        }
        const bool sent = SendJob(spawner, started, in[0], out[1]);
        close(in[0]);
        close(out[1]);
        std::vector<Task> tasks;
        for (int id : group) {
          const Node& node = nodes[static_cast<std::size_t>(id)];
          tasks.push_back({node.state, node.replay || Replayed(id) ? Path(id) : std::vector<Action>{}, node.replay});
        }
        Writer w;
        WriteTasks(w, tasks);
        const bool written = sent && WriteAll(in[1], w.Data());
        close(in[1]);
        running.push_back({out[0], std::move(group), started++, {}});
        if (!written) return stop("the process that starts the jobs is gone");
      }
      if (running.empty()) break;
      std::vector<pollfd> polls;
      std::vector<std::size_t> which;
      for (std::size_t i = 0; i < running.size(); ++i)
        if (!running[i].read) {
          polls.push_back({running[i].fd, POLLIN, 0});
          which.push_back(i);
        }
      polls.push_back({spawner, POLLIN, 0});
      if (poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) return stop("cannot wait for the states");
      for (std::size_t k = 0; k < which.size(); ++k) {
        if (!(polls[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        Running& r = running[which[k]];
        char buffer[1 << 16];
        const ssize_t n = read(r.fd, buffer, sizeof buffer);
        if (n > 0) {
          r.data.append(buffer, static_cast<std::size_t>(n));
          continue;
        }
        if (n < 0 && errno == EINTR) continue;
        close(r.fd);
        r.read = true;
      }
      if (polls.back().revents & (POLLIN | POLLHUP | POLLERR)) {
        JobEnd end;
        const ssize_t n = recv(spawner, &end, sizeof end, 0);
        if (n != static_cast<ssize_t>(sizeof end)) return stop("the process that starts the jobs is gone");
        for (Running& r : running)
          if (r.order == end.order) {
            r.ended = true;
            r.status = end.status;
          }
      }
      for (std::size_t i = running.size(); i-- > 0;) {
        Running& r = running[i];
        if (!r.read || !r.ended) continue;
        finished.emplace(r.order, Finished{std::move(r.group), r.status, std::move(r.data)});
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      }
      for (auto next = finished.find(taken); next != finished.end(); next = finished.find(taken)) {
        const Finished done = std::move(next->second);
        finished.erase(next);
        ++taken;
        Reader reader(done.data);
        const bool jobEnded = WIFEXITED(done.status) && WEXITSTATUS(done.status) == 0;
        for (int id : done.group) {
          const bool ended = reader.Number() != 0;
          const std::string data = reader.Text();
          Reader one(data);
          const Expansion e = ended ? Expansion::Read(one) : Expansion{};
          if (!reader.Ok() || !ended || !one.Ok()) {
            nodes[static_cast<std::size_t>(id)].expanded = true;
            const std::string how = reader.Ok() ? data : jobEnded ? "answers garbage" : Ending(done.status);
            Find("restore", std::string(Replayed(id) ? "a new game played to it " : "Continue ") + how, id);
            continue;
          }
          Take(id, e);
        }
        Group();
      }
      if (options.progress && std::chrono::steady_clock::now() >= nextProgress) {
        nextProgress += PROGRESS_EVERY;
        char line[160];
        std::snprintf(line, sizeof line, "exploring: %zu states, %lld actions, %zu groups of states waiting, %.0f s\n",
                      nodes.size(), result.actions, queue.size(),
                      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
        *options.progress << line << std::flush;
      }
    }
    close(spawner);
    while (wait(nullptr) > 0 || errno == EINTR) {
    }
    close(tokens.read);
    close(tokens.write);
    Judge();
    for (const auto& [kind, found] : kinds)
      if (found.first > LISTED_PER_KIND)
        result.findings.push_back(
            {"(" + std::to_string(found.first - LISTED_PER_KIND) + " more states like: " + found.second + ")", {}});
    result.states = static_cast<int>(nodes.size());
    return result;
  }

  // The states from which one of `goals` can be reached.
  std::vector<bool> Reaching(const std::vector<bool>& goals, const std::vector<std::vector<int>>& back) const {
    std::vector<bool> reaches = goals;
    std::deque<int> todo;
    for (std::size_t i = 0; i < goals.size(); ++i)
      if (goals[i]) todo.push_back(static_cast<int>(i));
    while (!todo.empty()) {
      const int at = todo.front();
      todo.pop_front();
      for (int from : back[static_cast<std::size_t>(at)])
        if (!reaches[static_cast<std::size_t>(from)]) {
          reaches[static_cast<std::size_t>(from)] = true;
          todo.push_back(from);
        }
    }
    return reaches;
  }

  void Judge() {
    const std::size_t count = nodes.size();
    std::vector<std::vector<int>> back(count);
    for (std::size_t i = 0; i < count; ++i)
      for (int to : nodes[i].next) back[static_cast<std::size_t>(to)].push_back(static_cast<int>(i));
    if (!result.complete) return;  // a cut exploration proves nothing about what it did not reach

    std::vector<bool> goals(count);
    for (std::size_t i = 0; i < count; ++i) goals[i] = nodes[i].escapes;
    const std::vector<bool> escapes = Reaching(goals, back);
    for (std::size_t i = 0; i < count; ++i) {
      if (escapes[i] || nodes[i].stopped) continue;
      ++result.trapped;
      const int parent = nodes[i].parent;
      // The first trapped state of its line: the step that lost the way out.
      if (parent < 0 || escapes[static_cast<std::size_t>(parent)])
        Find("trapped",
             parent < 0 ? "the escape cannot be reached from a new game"
                        : "the escape can no longer be reached after " + Joined(nodes[i].via) + " (on " +
                              nodes[static_cast<std::size_t>(parent)].state.face + ")",
             static_cast<int>(i));
    }

    // Each state's hint must name a flag that some play from there still sets.
    std::map<std::string, std::vector<bool>> settable;
    for (std::size_t i = 0; i < count; ++i) {
      const std::string& flag = nodes[i].hint;
      if (flag.empty() || settable.count(flag)) continue;
      std::vector<bool> has(count);
      for (std::size_t j = 0; j < count; ++j)
        has[j] = nodes[j].state.Int(flag) == 1 || std::find(nodes[j].escapeFlags.begin(), nodes[j].escapeFlags.end(),
                                                            flag) != nodes[j].escapeFlags.end();
      settable.emplace(flag, Reaching(has, back));
    }
    for (std::size_t i = 0; i < count; ++i) {
      const std::string& flag = nodes[i].hint;
      if (!flag.empty() && !nodes[i].stopped && !settable[flag][i])
        Find("hint:" + flag, "the hint for " + flag + " names nothing the player can still do", static_cast<int>(i));
    }
  }
};

}  // namespace

ExplorerResult Explorer::Run(const ExplorerOptions& options) {
  // What the game logs is judged (its errors are findings); the rest would only bury the report.
  Engine::Log::SetEcho(false);
  ExplorerResult result = Graph(options).Run();
  Engine::Log::SetEcho(true);
  return result;
}

int Explorer::Report(const ExplorerOptions& options, std::ostream& out) {
  const ExplorerResult result = Run(options);
  if (!result.problem.empty()) {
    out << "explorer: " << result.problem << "\n";
    return 2;
  }
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", result.seconds);
  out << "explored " << options.scene << ": " << result.states << " states, " << result.actions << " actions, "
      << result.escapes << " ways out, " << result.trapped << " trapped states, in " << seconds << " s"
      << (result.complete ? ""
                          : " (cut short after " + std::to_string(options.maxStates) + " states: nothing is judged)")
      << "\n";
  for (const ExplorerFinding& finding : result.findings) {
    out << finding.what << "\n";
    for (const auto& line : finding.script) out << "    " << line << "\n";
  }
  if (result.findings.empty() && result.complete) out << "every state can still escape\n";
  return result.findings.empty() ? 0 : 1;
}

}  // namespace Karv
