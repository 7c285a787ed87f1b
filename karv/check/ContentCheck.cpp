/*
 * Loads a room scene once per language and collects what is broken in it as findings of place,
 * subject and reason. Each Pass builds a fresh world, loads the scene, runs a frame, then shows
 * the units of its views one by one and checks the texts and logged errors of each. Checks that do
 * not depend on the language run in the first pass only, and both passes write into one result.
 * RunRegistered adds the findings on the room's identity, and Print turns the result into text and
 * an exit code.
 */
#include "karv/check/ContentCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>
#include <sstream>

#include "engine/container/Container.h"
#include "engine/container/LifetimeScope.h"
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/loop/FrameLoop.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/Services.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "karv/state/LoadedRoomModel.h"
#include "karv/room/RoomFace.h"
#include "karv/state/RoomModel.h"
#include "karv/inputs/InputView.h"
#include "karv/items/ItemView.h"
#include "karv/views/PickView.h"
#include "karv/views/RoomClip.h"
#include "karv/room/RoomView.h"
#include "karv/settings/GameSettings.h"
#include "karv/settings/RoomIdentity.h"
#include "karv/services/ObjectAssetManager.h"

namespace Karv {

std::string ContentFinding::Line() const { return where + ": " + what + ": " + why; }

namespace {

using Engine::SceneObject;

// A text of a box overflows when its layout is larger by more than this (rounding of the extents).
constexpr float OVERFLOW_TOLERANCE = 1;
constexpr std::size_t QUOTED_TEXT_LENGTH = 24;

struct Language {
  LanguageType type;
  const char* name;
};
constexpr Language LANGUAGES[] = {{LanguageType::Ja, "Japanese"}, {LanguageType::En, "English"}};

// A local static is built on first use, so a ContentCheckRegistration constructed during another
// source's static initialisation finds it ready.
std::function<ContentCheckRoom()>& Registered() {
  static std::function<ContentCheckRoom()> describe;
  return describe;
}

std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

std::string Size(float width, float height) { return Number(width) + " x " + Number(height); }

// The start of what the text shows, on one line, cut after whole characters.
std::string Quoted(const std::string& text) {
  std::string plain = Engine::Text::StripTags(text);
  for (char& c : plain)
    if (c == '\n') c = ' ';
  std::size_t at = 0, characters = 0;
  // Thirty letters give the first 24 and "..."; the minimum step of 1 keeps the loop moving if the
  // sequence length comes back as 0.
  while (at < plain.size() && characters < QUOTED_TEXT_LENGTH) {
    at += std::max<std::size_t>(1, Engine::Utf8SequenceAt(plain, at));
    ++characters;
  }
  if (at < plain.size()) plain = plain.substr(0, at) + "...";
  return "\"" + plain + "\"";
}

// The object's path, after the file and line it was written at when a component of it came from a
// scene file.
std::string Where(const SceneObject& object) {
  // The first component with a recorded place decides; an object without any is named by its path
  // alone.
  for (const auto& component : object.Components()) {
    std::string at = component->EditorValues().Where();
    if (!at.empty()) return at + " " + object.Path();
  }
  return object.Path();
}

float WorldScale(const SceneObject& object) {
  const Engine::Matrix2D m = object.Rect().WorldMatrix();
  // The combined length of the two entries is unaffected by rotation: scale 2 turned by a quarter
  // has 0 and 2 in them and still gives 2.
  return std::hypot(m.a, m.b);
}

// The object's size on the stage, in design units: its world size over the scale of its canvas
// (the root object, which the canvas scaler scales to the screen).
Engine::Vector2 DesignSize(const SceneObject& object) {
  const SceneObject* root = &object;
  while (root->Parent()) root = root->Parent();
  // A scale of 0 would divide by zero, so 1 stands in for it. At a canvas scale of 1.5, a world
  // width of 96 is 64 design units.
  const float canvasScale = WorldScale(*root) > 0 ? WorldScale(*root) : 1;
  const auto corners = object.Rect().WorldCorners();  // bottom-left, top-left, top-right, bottom-right
  auto distance = [](Engine::Vector2 a, Engine::Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); };
  // Measured along the object's own edges, so a rotated object keeps its true width and height.
  return {distance(corners[0], corners[3]) / canvasScale, distance(corners[0], corners[1]) / canvasScale};
}

bool TakesTaps(const Engine::Component& component) {
  return dynamic_cast<const Engine::IPointerClickHandler*>(&component) ||
         dynamic_cast<const Engine::IPointerDownHandler*>(&component);
}

template <class T>
std::vector<T*> ComponentsInScenes() {
  std::vector<T*> found;
  for (const auto& scene : Engine::World::Scenes())
    for (const auto& root : scene->Roots())
      for (T* component : root->template GetComponentsInChildren<T>(true)) found.push_back(component);
  return found;
}

// A world of the check's own: the one the headless test stage gives.
void FreshWorld(const ContentCheckRoom& room, LanguageType language) {
  // Clears what an earlier pass left behind, so the second language does not start from the first
  // one's state.
  Engine::ResetAll();
  Engine::Preferences::OpenInMemory();
  Engine::FrameLoop::SetRealTime(false);
  Engine::Screen::SetSize(ContentCheck::DESIGN_WIDTH, ContentCheck::DESIGN_HEIGHT);
  Engine::InstallServiceHooks();
  if (!room.assetFolder.empty()) Engine::Assets::SetRoot(room.assetFolder);
  GameSettings::language = language;
  GameSettings::load = false;
  if (room.messages.present) {
    // Made before the scene's manager set, whose own text manager then stands aside.
    auto scene = std::make_unique<Engine::Scene>("ContentCheck");
    auto* texts = scene->CreateRoot("TextAssetManager")->AddComponent<TextAssetManager>();
    texts->SetMessageAsset(room.messages);
    Engine::SceneObject* root = Engine::World::AddScene(std::move(scene))->Roots().front().get();
    // Carries the text manager over the room scene's load, after which CheckMessageKeys looks for
    // it as the recorded instance.
    Engine::SceneManager::DontDestroyOnLoad(root);
  }
}

// One language's pass over the room scene.
class Pass {
 public:
  Pass(const ContentCheckRoom& room, const Language& language, bool structure, ContentCheckResult& result)
      : room(room), language(language), structure(structure), result(result) {}

  // The order matters: the world and text manager exist before the scene loads, and one frame runs
  // before any view is looked at. The early returns each add a finding first, so Print never takes
  // a pass that stopped for a success.
  void Run() {
    Engine::LogCapture log;
    FreshWorld(room, language.type);
    // Emptying the capture here means an error found after a failed load belongs to the load.
    ReportLogged(log, "reading the message asset");
    if (!Engine::SceneManager::LoadScene(room.scene)) {
      Add("scene " + room.scene, "cannot be loaded", Logged(log, "the scene file is missing or broken"));
      return;
    }
    Engine::FrameLoop::RunFrames(1);  // Start: the container initialises every view
    // Asked only of a manager the scene has: the check itself logs nothing.
    regionTemplate = ObjectAssetManager::RecordedInstance() ? ObjectAssetManager::GetRoomRectTemplate().Path()
                                                            : ObjectAssetManager::DEFAULT_ROOM_RECT;
    ReportLogged(log, "loading the scene");
    RoomModel* model = LoadedRoomModel();
    auto roomViews = ComponentsInScenes<RoomView>();
    auto inputViews = ComponentsInScenes<InputView>();
    auto itemViews = ComponentsInScenes<ItemView>();
    if (!model || roomViews.empty()) {
      Add("scene " + room.scene, "no room", "it holds no room view with a room model (is the room's scope in it?)");
      return;
    }
    // Only the first view of each kind is walked; input views and close-ups are optional, a room
    // view is not.
    RoomView& roomView = *roomViews.front();
    InputView* inputView = inputViews.empty() ? nullptr : inputViews.front();
    ItemView* itemView = itemViews.empty() ? nullptr : itemViews.front();
    if (structure) {
      CheckDeclared(room.faces, roomView, "face", "room view");
      if (inputView) CheckDeclared(room.inputViews, *inputView, "input view", "input view");
      CheckTables();
      CheckMessageKeys(*model);
    }
    for (const auto& [name, unit] : roomView.Units()) {
      // Faces are switched through the model's observable, so the room's own subscribers react and
      // their errors land in the capture.
      Show(model->currentFace, name);
      if (structure) CheckNavigation(roomView, *unit);
      CheckUnit(*unit, log, "showing the face " + name);
    }
    if (inputView) ShowEachWindowUnit(*inputView, model->inputViewed, log, "input view");
    if (itemView) ShowEachWindowUnit(*itemView, model->itemViewed, log, "close-up");
    // Assigned and not added up, so two passes over the same scene do not double the counts.
    result.faces = static_cast<int>(roomView.Units().size());
    result.inputViews = inputView ? static_cast<int>(inputView->Units().size()) : 0;
    result.closeUps = itemView ? static_cast<int>(itemView->Units().size()) : 0;
  }

 private:
  // SetValue calls the subscribers at once; the frame after it lets work that waits for the loop
  // run before the unit is measured.
  static void Show(Observable<std::string>& unitName, const std::string& name) {
    unitName.SetValue(name);
    Engine::FrameLoop::RunFrames(1);
  }

  // Opens the window on each of its units in turn, and closes it again.
  void ShowEachWindowUnit(const PickView& window, Observable<std::string>& unitName, Engine::LogCapture& log,
                          const std::string& kind) {
    for (const auto& [name, unit] : window.Units()) {
      Show(unitName, name);
      CheckUnit(*unit, log, "showing the " + kind + " " + name);
      Show(unitName, "");
    }
  }

  // Each finding once, whichever pass or unit meets it again.
  void Add(std::string where, std::string what, std::string why) {
    ContentFinding finding{std::move(where), std::move(what), std::move(why)};
    for (const ContentFinding& known : result.findings)
      if (known.Line() == finding.Line()) return;
    result.findings.push_back(std::move(finding));
  }

  // Gives the first captured error as the reason, or the caller's wording when none was logged.
  static std::string Logged(const Engine::LogCapture& log, const std::string& otherwise) {
    for (const auto& line : log.Lines())
      if (line.level == Engine::LogLevel::Error) return line.text;
    return otherwise;
  }

  // An error the room's code or scene logged is a fault play would meet too.
  void ReportLogged(Engine::LogCapture& log, const std::string& during) {
    for (const auto& line : log.Lines())
      if (line.level == Engine::LogLevel::Error) Add("scene " + room.scene, "logged while " + during, line.text);
    // Cleared after every step, so an error is blamed on the step that logged it and not repeated
    // by the next.
    log.Clear();
  }

  // Works in one direction: a declared name without a unit is a finding, a unit nobody declared is
  // not.
  void CheckDeclared(const std::vector<std::string>& names, const PickView& view, const std::string& kind,
                     const std::string& viewName) {
    for (const std::string& name : names)
      if (!view.GetUnit(name)) Add(Where(*view.Object()), kind + " " + name, "is not a unit of the " + viewName);
  }

  // The unit of that name in any pick view of the scene (faces, input views, item close-ups).
  static SceneObject* FindUnit(const std::string& name) {
    // The first view that has the name wins, so tables rely on unit names being unique across
    // faces, input views and close-ups.
    for (PickView* view : ComponentsInScenes<PickView>())
      if (SceneObject* unit = view->GetUnit(name)) return unit;
    return nullptr;
  }

  void CheckTables() {
    for (const ObjectPathTable& table : room.objectPathTables) {
      SceneObject* unit = FindUnit(table.unit);
      if (!unit) {
        Add(table.name, "unit " + table.unit, "is not a face, input view or close-up of the scene");
        // Without the unit none of its paths can resolve, so the table yields one finding and not
        // one per path.
        continue;
      }
      for (const std::string& path : table.paths)
        if (!unit->Find(path)) Add(table.name, path, "missing from the scene below " + Where(*unit));
    }
  }

  void CheckNavigation(const RoomView& roomView, const SceneObject& unit) {
    const RoomFace* face = unit.GetComponent<RoomFace>();
    if (!face) return;
    const std::pair<const char*, const FaceTarget*> directions[] = {
        {"left", &face->left}, {"right", &face->right}, {"up", &face->up}, {"back", &face->back}};
    for (const auto& [direction, target] : directions) {
      if (!target->HasValue()) continue;
      const std::string& name = target->Text();
      // PreviousFace is accepted for back alone; for left, right or up it is looked up like any
      // other name and has to be a face.
      if (target == &face->back && name == NameOf(PrimitiveFaces::PreviousFace)) continue;
      const SceneObject* to = roomView.GetUnit(name);
      if (!to || !to->GetComponent<RoomFace>())
        Add(Where(unit), std::string(direction) + " leads to " + name, "not a face of the room view");
    }
  }

  void CheckMessageKeys(const RoomModel& model) {
    TextAssetManager* texts = TextAssetManager::RecordedInstance();
    if (!texts) {
      Add("scene " + room.scene, "no text manager", "message keys cannot be looked up");
      return;
    }
    const std::string asset = texts->MessageAssetName().empty() ? "the message asset" : texts->MessageAssetName();
    // A missing key gives one finding, a message empty in both languages gives two. Both languages
    // are read here, which is why one pass is enough.
    auto check = [&](const std::string& where, const std::string& key) {
      const MessageData* message = texts->FindMessage(key);
      const std::string what = "message key \"" + key + "\"";
      if (!message) {
        Add(where, what, "missing from " + asset);
        return;
      }
      if (message->ja.empty()) Add(where, what, "has no Japanese text in " + asset);
      if (message->en.empty()) Add(where, what, "has no English text in " + asset);
    };
    for (const std::string& key : room.messageKeys) check("the room's message-key table", key);
    // The keys the framework makes from names, which no table lists.
    const RoomConfiguration& configuration = model.roomConfiguration;
    for (const ItemData& item : configuration.itemData)
      check("the item " + item.name + "'s close-up description", item.descriptionKey);
    for (const ItemCombinationData& rule : configuration.itemCombinationData)
      check("the combination making " + rule.itemNameResult, ItemData::PickupKeyOf(rule.itemNameResult));
    for (const auto& scene : Engine::World::Scenes())
      for (const auto& root : scene->Roots())
        root->Visit([&](SceneObject& object) {
          for (const auto& component : object.Components()) {
            if (const auto* clip = dynamic_cast<const RoomClip*>(component.get()))
              for (const std::string& key : clip->PickupMessageKeys()) check(Where(object) + " pickup", key);
            // An empty value is taken to mean that the component does not use the field, so only
            // texts that are set are looked up.
            for (const std::string& field : room.messageKeyFields) {
              const std::string key = component->EditorValues().GetString(field);
              if (!key.empty()) check(Where(object) + " " + component->ClassName() + " " + field, key);
            }
          }
        });
  }

  void CheckUnit(SceneObject& unit, Engine::LogCapture& log, const std::string& during) {
    // Comes before the visit so that errors from showing this unit are reported and cleared first.
    ReportLogged(log, during);
    unit.Visit([&](SceneObject& object) {
      // Texts are measured in both passes because their length changes with the language; tap
      // sizes are taken once.
      if (structure) CheckTapTarget(object);
      if (auto* text = object.GetComponent<Engine::Text>()) CheckText(*text);
    });
  }

  void CheckTapTarget(const SceneObject& object) {
    bool taps = false;
    for (const auto& component : object.Components()) taps = taps || TakesTaps(*component);
    if (!taps) return;
    const Engine::Vector2 size = DesignSize(object);
    if (size.x >= ContentCheck::MIN_TAP_SIDE && size.y >= ContentCheck::MIN_TAP_SIDE) return;
    // A clip's tap region comes from the framework's template: the room's fault is the object it
    // was put on, which is where the maker looks.
    const bool region = object.Parent() && !object.Components().empty() &&
                        object.Components().front()->EditorValues().File() == regionTemplate;
    Add(region ? Where(*object.Parent()) + " (its tap region)" : Where(object), "tap target " + Size(size.x, size.y),
        "smaller than " + Number(ContentCheck::MIN_TAP_SIDE) + " design units on a side");
  }

  // Laid out at one pixel per layout unit, as the design is drawn. A text that overflows alike in
  // both languages (one written in the scene) is one finding that names both.
  void CheckText(const Engine::Text& text) {
    if (text.GetText().empty()) return;
    const Engine::Vector2 needs = text.LaidOutSize(1);
    const Engine::Rect box = text.Object()->Rect().GetRect();
    // Either direction can overflow. With a box 200 wide, a text needing 201 passes and one
    // needing 201.5 is reported.
    if (needs.x <= box.width + OVERFLOW_TOLERANCE && needs.y <= box.height + OVERFLOW_TOLERANCE) return;
    const std::string where = Where(*text.Object());
    const std::string what = "text " + Quoted(text.GetText()) + " in ";
    const std::string why =
        "needs " + Size(needs.x, needs.y) + " design units, its box is " + Size(box.width, box.height);
    // A finding that ends "in Japanese" becomes "in Japanese and English" when the second pass
    // meets the same place, wording and sizes; a translated text differs in wording and gets its
    // own finding.
    for (ContentFinding& known : result.findings)
      if (known.where == where && known.why == why && known.what.starts_with(what)) {
        known.what += std::string(" and ") + language.name;
        return;
      }
    Add(where, what + language.name, why);
  }

  // References to the caller's objects: a Pass must not outlive them, and ContentCheck::Run uses
  // each one as a temporary within its loop.
  const ContentCheckRoom& room;
  const Language& language;
  const bool structure;  // the checks that do not depend on the language run in the first pass only
  ContentCheckResult& result;
  std::string regionTemplate;  // the file the clips' tap regions are made from
};

}  // namespace

ContentCheckResult ContentCheck::Run(const ContentCheckRoom& room) {
  // What the scene logs is judged below (its errors are findings); the rest would only bury them.
  Engine::Log::SetEcho(false);
  ContentCheckResult result;
  bool first = true;
  for (const Language& language : LANGUAGES) {
    // The first language's pass does the structure checks, and both share the result so that
    // repeated findings can be merged.
    Pass(room, language, first, result).Run();
    first = false;
  }
  // The reset runs while the echo is still off, so what it logs stays quiet too.
  Engine::ResetAll();
  Engine::Log::SetEcho(true);
  return result;
}

namespace {

// Returns 1 when there are findings and 0 when there are none; the summary with its counts is
// printed only in the second case.
int Print(const ContentCheckRoom& room, const ContentCheckResult& result, std::ostream& out) {
  for (const ContentFinding& finding : result.findings) out << finding.Line() << "\n";
  if (!result.findings.empty()) return 1;
  auto count = [](int n, const std::string& what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
  out << "content check of " << room.scene << ": " << count(result.faces, "face") << ", "
      << count(result.inputViews, "input view") << " and " << count(result.closeUps, "close-up")
      << " in Japanese and English, nothing found\n";
  return 0;
}

}  // namespace

int ContentCheck::Report(const ContentCheckRoom& room, std::ostream& out) { return Print(room, Run(room), out); }

// Adds exit code 2, for a build with no room to check, to the 0 and 1 of Print.
int ContentCheck::RunRegistered(std::ostream& out, std::ostream& err) {
  if (!Registered()) {
    err << "this build registers no room to check (Karv::ContentCheckRegistration)\n";
    return 2;
  }
  // The room is described now and not at registration, when other static objects may not exist
  // yet.
  const ContentCheckRoom room = Registered()();
  ContentCheckResult result = Run(room);
  const std::vector<ContentFinding> identity = CheckIdentity(RoomIdentity::Registered());
  result.findings.insert(result.findings.begin(), identity.begin(), identity.end());
  return Print(room, result, out);
}

// Null gives a single finding and ends there; an identity whose Problems text has no lines gives
// none.
std::vector<ContentFinding> ContentCheck::CheckIdentity(const RoomIdentity* identity) {
  const std::string where = "the room's identity";
  if (!identity) return {{where, "not declared", "the room's library registers none (Karv::RoomIdentityRegistration)"}};
  std::vector<ContentFinding> findings;
  std::istringstream problems(identity->Problems());
  for (std::string line; std::getline(problems, line);) {
    // "field: why"
    const std::size_t colon = line.find(": ");
    // Only the first separator splits the line: "title: too long: 40" becomes the subject "title"
    // and the reason "too long: 40".
    if (colon == std::string::npos) findings.push_back({where, line, "cannot be used"});
    else findings.push_back({where, line.substr(0, colon), line.substr(colon + 2)});
  }
  return findings;
}

ContentCheckRegistration::ContentCheckRegistration(std::function<ContentCheckRoom()> describe) {
  // A later registration replaces an earlier one, so one room per build is checked.
  Registered() = std::move(describe);
}

}  // namespace Karv
