/*
 * Walks the hint asset's entries in order, picks the first that still applies to the room's flags,
 * and writes it into a window whose parts are found by fixed paths. InitWindow has to run first,
 * since it stores the model and the parts the other methods use. A tap on the hint button runs
 * HintClick, which fills the window and then either reopens it or asks for a grant through the
 * virtual PlayRewardAndShowHint. currentIndex holds the last granted entry and changes only on a
 * grant. Update shows or hides the last button, following the request HintClick leaves in
 * shouldShowLastButton.
 */
#include "karv/hints/Hint.h"

#include <charconv>
#include <optional>
#include <sstream>

#include <pugixml.hpp>

#include "engine/core/Actions.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PointerTrigger.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "karv/ads/RewardAdManager.h"
#include "karv/ads/WhileAlive.h"
#include "karv/hints/HintPicture.h"
#include "karv/state/RoomModel.h"
#include "karv/effects/UIEffect.h"
#include "karv/dialogs/AlertBoxManager.h"
#include "karv/dialogs/DialogBox.h"
#include "karv/dialogs/MessageAlertBox.h"
#include "karv/services/DisplayManager.h"
#include "karv/settings/GameSettings.h"
#include "karv/settings/KarvSettingManager.h"
#include "karv/settings/LanguageUtils.h"
#include "karv/services/TextAssetManager.h"

namespace Karv {

namespace {

constexpr float PULSE_SECONDS = 0.5f;
constexpr float PULSE_LOW = 0.2f, PULSE_HIGH = 0.5f;

// The asset and line of a hint entry, for messages about it.
std::string Where(const pugi::xml_node& node) {
  TextAssetManager* texts = TextAssetManager::Instance();
  if (!texts) return "the hint asset";
  int line = texts->HintLine(node);
  return texts->HintAssetName() + (line > 0 ? ":" + std::to_string(line) : "");
}

void ContentError(const pugi::xml_node& node, const std::string& what) {
  Engine::Log::Error(Where(node) + ": " + what + "; no hint is shown");
}

// The whole text has to be the number: "12" gives 12, while "12a" stops at the a and is refused,
// as are "" and a value too large for int. A leading "-" is accepted, a leading "+" or space is
// not.
std::optional<int> DecimalInteger(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// Whether the entry's extra condition holds; nullopt (logged) when it names what the room lacks.
std::optional<bool> ConditionHolds(const pugi::xml_node& entry, const RoomModel& model) {
  // <unset flag="F"/>: while the player has not got past the entry's step another way.
  for (pugi::xml_node unset : entry.child("condition").children("unset")) {
    // Every unset element has to hold, and the first one whose flag is set settles the answer. An
    // entry without a condition yields null pugixml nodes, so the loop runs zero times and the neq
    // test below answers true.
    const std::string flag = unset.attribute("flag").value();
    if (!model.HasFlag(flag)) {
      ContentError(unset, "the condition names \"" + flag + "\", which is no flag of the room");
      return std::nullopt;
    }
    if (model.GetFlag(flag)) return false;
  }
  // Just the first neq is read. With a value of 3, the entry applies while the custom state is 2
  // and stops applying at 3.
  pugi::xml_node neq = entry.child("condition").child("neq");
  if (!neq) return true;
  std::string key = neq.attribute("key").value();
  std::string value = neq.attribute("value").value();
  if (!model.HasCustom(key)) {
    ContentError(neq, "the condition names \"" + key + "\", which is no custom state of the room");
    return std::nullopt;
  }
  std::optional<int> number = DecimalInteger(value);
  if (!number) {
    ContentError(neq, "the condition's value \"" + value + "\" is not a decimal integer");
    return std::nullopt;
  }
  return model.GetCustom(key) != *number;
}

// The text of `part` ("title", "content") in the current language; nullopt (logged) when missing.
std::optional<std::string> LanguageText(const pugi::xml_node& entry, const char* part) {
  const char* language = GameSettings::language == LanguageType::Ja ? "ja" : "en";
  pugi::xml_node text = entry.child(part).child(language);
  if (!text) {
    ContentError(entry, std::string("the hint entry has no <") + part + "><" + language + "> text");
    return std::nullopt;
  }
  return TextAssetManager::TextContent(text);
}

// Every line trimmed, then the whole.
std::string TrimLines(const std::string& text) {
  std::string out;
  std::istringstream lines(text);
  std::string line;
  bool first = true;
  while (std::getline(lines, line)) {
    out += (first ? "" : "\n") + TextAssetManager::TrimAndNewLine(line);
    first = false;
  }
  return TextAssetManager::TrimAndNewLine(out);
}

Engine::SceneObject* FindPart(const Engine::Component& me, const char* path) {
  Engine::SceneObject* found = me.Object()->Find(path);
  if (!found) Engine::Log::Error(me.Object()->Path() + "/" + path + " is not found.");
  return found;
}

// A missing object is reported by the untyped FindPart, so this one logs just for an object that
// lacks the component. Either way the caller gets null and has to check before use.
template <class T>
T* FindPart(const Engine::Component& me, const char* path) {
  Engine::SceneObject* object = FindPart(me, path);
  T* component = object ? object->GetComponent<T>() : nullptr;
  if (object && !component) Engine::Log::Error(object->Path() + " lacks the component the hint window needs there");
  return component;
}

}  // namespace

void Hint::Init(RoomModel& model, RoomConfiguration&) { InitWindow(model); }

void Hint::InitWindow(RoomModel& model) {
  roomModel = &model;
  hint = FindPart<Engine::Text>(*this, HINT_PATH);
  title = FindPart<Engine::Text>(*this, TITLE_PATH);
  effect = GetComponent<UIEffect>();
  if (!effect) Engine::Log::Error(Object()->Path() + ": the hint window needs a UIEffect on its object");
  scrollRect = FindPart<Engine::ScrollView>(*this, SCROLL_VIEW_PATH);
  hintPicturesContainer = FindPart(*this, PICTURES_PATH);
  lastButton = FindPart<Engine::Image>(*this, LAST_BUTTON_PATH);
  viewport = FindPart(*this, VIEWPORT_PATH);
  content = FindPart(*this, CONTENT_PATH);

  if (lastButton) {
    if (auto* button = lastButton->GetComponent<Engine::Button>())
      button->AddListener(WhileAlive(*this, [this] { GoToLast(); }));
    // Kept when finished and tied to the button, so that it starts over whenever the button shows.
    lastButtonTween = Engine::Tweens::Sequence()
                          ->Append(Engine::Tweens::Fade(lastButton, PULSE_LOW, PULSE_SECONDS))
                          ->Append(Engine::Tweens::Fade(lastButton, PULSE_HIGH, PULSE_SECONDS))
                          ->SetLoops(-1)
                          ->SetAutoKill(false)
                          ->SetLink(lastButton->Object(), Engine::LinkBehaviour::RestartOnEnable);
    lastButton->Object()->SetActive(false);
  }

  if (scrollRect) {
    auto* trigger = scrollRect->GetComponent<Engine::PointerTrigger>();
    if (!trigger) trigger = scrollRect->Object()->AddComponent<Engine::PointerTrigger>();
    trigger->AddPointerDown(WhileAlive(*this, [this](Engine::PointerEvent&) { OnPointerDown(); }));
    trigger->AddPointerUp(WhileAlive(*this, [this](Engine::PointerEvent&) { OnPointerUp(); }));
  }

  if (effect) effect->Hide();

  // Keyed by object name, so names have to be unique: a second picture with the same name would
  // replace the first here, and SetHint would no longer switch the first on or off.
  for (HintPicture* picture : Object()->GetComponentsInChildren<HintPicture>(true))
    hintPictures[picture->hintFlag()] = picture->Object();

  // The scene's hint button opens the window.
  Engine::SceneObject* hintButton = Engine::World::FindByName(RewardAdManager::HINT_BUTTON_NAME);
  auto* button = hintButton ? hintButton->GetComponent<Engine::Button>() : nullptr;
  if (button) button->AddListener(WhileAlive(*this, [this] { HintClick(); }));
  else
    Engine::Log::Error(Object()->Path() + ": the scene has no \"" + RewardAdManager::HINT_BUTTON_NAME +
                       "\" button to open the hints");

  if (TextAssetManager::GetHintNodeList().empty())
    Engine::Log::Warning(Object()->Path() + ": the hint asset holds no hint entry; the hint button shows nothing");

  const bool skipAdMode = KarvSettingManager::GetSettings().skipAdMode;
  if (skipAdMode) Engine::Log::Warning("!!! AD SKIP MODE !!!");
  // Skip mode promises hints without advertisements, so the button stays usable without one.
  RewardAdManager::SetHintButtonInteractive(skipAdMode || RewardAdManager::IsLoaded());
}

// With entries A, B and C, where A's flag is set and B's condition fails, the answer is C with
// index 2. A content error ends the search instead of moving on, so a later entry is not offered
// out of turn.
HintData Hint::GetHint() const {
  if (!roomModel) return {};
  const auto& entries = TextAssetManager::GetHintNodeList();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const pugi::xml_node& entry = entries[i];
    std::string name = entry.attribute("name").value();
    if (!roomModel->HasFlag(name)) {
      ContentError(entry, "the hint entry names \"" + name + "\", which is no flag of the room");
      return {};
    }
    // Evaluated before the flag's value is read, so a broken condition is reported even on an
    // entry the player has already passed.
    std::optional<bool> holds = ConditionHolds(entry, *roomModel);
    if (!holds) return {};
    if (!*holds || roomModel->GetFlag(name)) continue;

    std::optional<std::string> location = LanguageText(entry, "title");
    std::optional<std::string> body = LanguageText(entry, "content");
    if (!location || !body) return {};
    pugi::xml_attribute image = entry.attribute("image");
    // A missing attribute means true; when present, only the exact text "true" shows the picture.
    bool showImage = !image || std::string(image.value()) == "true";
    // The position in the list is the entry's identity: HintClick and UpdateLanguage compare it
    // with currentIndex.
    return HintData(static_cast<std::int32_t>(i), name, *location, *body, showImage);
  }
  return {};
}

void Hint::HintClick() {
  HintData data = GetHint();
  if (data.Empty()) {
    // Nothing to pay for: no advertisement is offered for an empty window.
    Engine::Log::Warning(Object()->Path() + ": no hint entry applies to the room's state");
    return;
  }
  // Writes the text before anything is granted. If the player then declines, the window holds the
  // new entry but currentIndex still names the old one, so the next tap asks again.
  SetHint(data);
  SetTitle();
  if (data.index == currentIndex) {
    Show();
    return;
  }
  // The order matters: HideLastButton clears shouldShowLastButton, so the request has to be set
  // after it.
  HideLastButton();
  shouldShowLastButton = true;
  PlayRewardAndShowHint(data.index);
  // Back to the top, since a position left below 0.99 by the entry before would make Update hide
  // the last button again right after showing it.
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
}

void Hint::SetTitle() {
  if (title) title->SetText(LanguageUtils::Select("ヒント", "Hint"));
}

void Hint::SetHint(const HintData& data) {
  if (hint) {
    std::string body = data.content;
    // The asset may spell a line break as a backslash and an n. These become real breaks before
    // TrimLines runs, so the text on both sides of them is trimmed as separate lines.
    for (std::size_t at = body.find("\\n"); at != std::string::npos; at = body.find("\\n", at + 1))
      body.replace(at, 2, "\n");
    body = TextAssetManager::TrimAndNewLine(LanguageUtils::FixJaPeriodNewLine(TrimLines(body), *hint));
    hint->SetText("<size=20><b>" + data.location + "</b></size>\n" + body);
  }
  bool pictureShown = false;
  for (auto& [flag, picture] : hintPictures) picture->SetActive(false);
  if (data.showImage) {
    auto it = hintPictures.find(data.name);
    if (it != hintPictures.end()) {
      it->second->SetActive(true);
      pictureShown = true;
    }
  }
  if (hintPicturesContainer) hintPicturesContainer->SetActive(pictureShown);
}

void Hint::PlayRewardAndShowHint(std::int32_t newHintIndex) {
  if (KarvSettingManager::GetSettings().skipAdMode) {
    currentIndex = newHintIndex;
    Show();
    return;
  }
  if (!RewardAdManager::IsLoaded()) {
    OpenNotReadyAlert();
    return;
  }
  OpenAdDialog(newHintIndex);
}

void Hint::OpenNotReadyAlert() {
  if (MessageAlertBox* box = AlertBoxManager::CreateMessageAlertBox())
    box->Show(
        "現在、広告配信の準備が完了していないため、\nヒントはご利用になれません。\nネットワーク設定をご確認ください。",
        "The hint is currently unavailable as we are not yet ready to ads.\nPlease check your network settings.",
        nullptr, "OK", "OK");
}

void Hint::OpenAdDialog(std::int32_t newHintIndex) {
  DialogBox* box = AlertBoxManager::CreateDialogBox();
  if (!box) return;
  box->Show("広告を見てヒントを表示しますか？", "Do you want to see a hint by watching ads?", "はい", "Yes", "いいえ",
            "No",
            WhileAlive(*this,
                       [this, newHintIndex] {
                         // The index captured at the tap is the entry SetHint has already written.
                         // It is stored only in the first callback handed to
                         // RewardAdManager::Show, so "No" or the other callback leaves the entry
                         // ungranted.
                         RewardAdManager::Show(WhileAlive(*this,
                                                          [this, newHintIndex] {
                                                            currentIndex = newHintIndex;
                                                            Show();
                                                          }),
                                               [] {});
                       }),
            [] {});
}

void Hint::MakeVisible() {
  if (effect) effect->Show();
  else Object()->SetActive(true);
}

void Hint::Show() {
  // A window shown twice keeps the rate from before the first, so closing it does not stay high.
  if (!shown) previousFrameRate = Engine::Time::TargetFrameRate();
  shown = true;
  MakeVisible();
  // Comes after the old rate is saved; the other way round, Close would restore the raised rate.
  DisplayManager::SetHighFrameRate();
}

void Hint::Close() {
  if (effect) effect->Hide();
  else Object()->SetActive(false);
  // A window opened through MakeVisible alone, or closed twice, has no rate to give back; without
  // this check previousFrameRate could be its initial 0 or a stale value.
  if (!shown) return;
  shown = false;
  Engine::Time::SetTargetFrameRate(previousFrameRate);
}

bool Hint::IsOpenForBackKey() const { return Object() && Object()->ActiveInHierarchy(); }

void Hint::GoToLast() {
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(0);
  HideLastButton();
}

void Hint::HideLastButton() {
  if (lastButton) lastButton->Object()->SetActive(false);
  // Cleared as well, or Update would find the button inactive with the request still set and show
  // it again.
  shouldShowLastButton = false;
}

// Missing parts count as not scrollable, and so does content exactly as tall as the viewport.
bool Hint::IsScrollable() const { return content && viewport && content->Rect().Size().y > viewport->Rect().Size().y; }

void Hint::Update() {
  if (!lastButton || !scrollRect) return;
  if (lastButton->Object()->ActiveSelf()) {
    // 1 is the top, so at 0.98 the player has moved on and the button goes.
    if (scrollRect->VerticalNormalizedPosition() < LAST_BUTTON_HIDE_POSITION) {
      HideLastButton();
      Engine::Log::Info("HideLastButton");
    }
  } else if (shouldShowLastButton) {
    // The entry set in this frame is laid out before drawing, later than this check: measured with
    // the sizes of the entry before, a short entry after a long one would get the button.
    Engine::Layout::Settle();
    // The request stays set on this path, so the check repeats on later frames in case the content
    // grows.
    if (!IsScrollable()) return;
    lastButton->Object()->SetActive(true);
    Engine::Log::Info("ShowLastButton");
  }
}

void Hint::UpdateLanguage() {
  SetTitle();
  if (!shown) return;
  HintData data = GetHint();
  // Rewrites the text only while the granted entry is still the one that applies; after progress
  // GetHint names a newer entry, whose text would otherwise appear without a grant.
  if (!data.Empty() && data.index == currentIndex) SetHint(data);
}

ENGINE_REGISTER_COMPONENT(Hint);
ENGINE_REGISTER_ACTION(Hint, Close);
ENGINE_REGISTER_ACTION(Hint, GoToLast);

}  // namespace Karv
