/*
 * Brings together two events that may come in either order: the server's answer to the escape and
 * the start of the end screen. SendComplete clears the static answer and its flag before asking,
 * SetResponse fills them, and Update polls the flag until this screen has handled the answer.
 * Because they are static, they outlast the change of scene and need no controller to exist when
 * the answer arrives. The review request runs apart from this, on its own timer.
 */
#include "karv/screens/EndController.h"

#include <charconv>

#include "engine/ads/Review.h"
#include "engine/core/Actions.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/services/DisplayManager.h"
#include "karv/network/CounterAPI.h"
#include "karv/effects/UIEffect.h"
#include "karv/dialogs/BoxLinks.h"
#include "karv/settings/KarvSettingManager.h"
#include "karv/settings/LanguageUtils.h"

namespace Karv {

// Gives the reset below access to the private statics, so that an answer from before the reset is
// not shown after it.
struct EndControllerReset {
  static void Run() {
    EndController::response.clear();
    EndController::hasResponsed = false;
  }
};

namespace {
const Engine::ResetRegistration resetEnd(Engine::ResetStage::Game, "end screen", [] { EndControllerReset::Run(); });
}

// Defined here, where Review.h is included: the header only declares ReviewManager, and the
// unique_ptr member needs the complete type to destroy it.
EndController::EndController() = default;
EndController::~EndController() = default;

void EndController::Awake() {
  SceneController::Awake();
  if (IsDuplicate()) return;
  DisplayManager::RemoveUnlessOn(DisplayPlatform::Web, Object()->Find(WEB_UI_PATH));
}

void EndController::Start() {
  if (auto* effect = GetComponent<UIEffect>()) {
    effect->Hide();
    effect->FadeIn();
  }
  SetTexts();
  reviewDelay = Engine::Timers::After(
      *this, REVIEW_DELAY_SECONDS, [this] { RequestReview(); }, Engine::TimerClock::Real);
}

void EndController::SetTexts() {
  // The line break at the end puts the rank line, which Update appends to this same text, below
  // the heading.
  BehaviourExtension::SetText(*this, COUNTER_PATH, "脱出成功！\n", "Completed!\n");
  BehaviourExtension::SetText(
      *this, "Thanks", "プレイいただきありがとうございます！\n楽しんでいただけましたら、是非レビューをお願いします！",
      "Thank you for playing!\nWe'd love to get your feedback.");
  BehaviourExtension::SetText(*this, "Rate", "レビューする", "<size=17>Rate this app</size>");
  BehaviourExtension::SetText(*this, "Others", "他のゲームで遊ぶ", "Play More Games");
  BehaviourExtension::SetText(*this, "News", "新作情報など", "News and More");
}

void EndController::Update() {
  if (!hasResponsed || setCompleteRank) return;
  // Marked first: a bad answer is reported once, not on every frame.
  setCompleteRank = true;
  std::optional<int> rank = ParseRank(response);
  if (!rank) {
    Engine::Log::Warning("The statistics server's rank \"" + response + "\" is not a number; no rank line is shown");
    return;
  }
  const std::string line = RankLine(*rank);
  BehaviourExtension::AddText(*this, COUNTER_PATH, line, line);
}

// Trims the body, then demands that the whole rest is one number. " 42\n" gives 42; "42nd" is
// refused because parsing stops at the "n".
std::optional<int> EndController::ParseRank(const std::string& body) {
  const auto first = body.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::nullopt;
  const auto last = body.find_last_not_of(" \t\r\n");
  const char* begin = body.data() + first;
  const char* end = body.data() + last + 1;
  // The first character must be a digit, so "-5" and "+5" end here.
  if (*begin < '0' || *begin > '9') return std::nullopt;
  int value = 0;
  auto [stop, error] = std::from_chars(begin, end, value);
  // 2147483648 does not fit an int and sets the error; "0" parses but fails the last test.
  if (error != std::errc() || stop != end || value <= 0) return std::nullopt;
  return value;
}

std::string EndController::RankLine(int n) {
  const std::string number = std::to_string(n);
  return LanguageUtils::Select("<size=40>" + number + "</size>人目の脱出者です。",
                               "You are the <size=40>" + number + "</size>" + LanguageUtils::Suffix(number) +
                                   " person who escaped from this room.");
}

void EndController::SendComplete() {
  // Cleared before the request, so that Update cannot take an earlier escape's rank for the new
  // one while the answer is pending.
  response.clear();
  hasResponsed = false;
  CounterAPI::RequestSendComplete([](const std::string& body) { SetResponse(body); });
}

void EndController::SetResponse(const std::string& body) {
  // An empty body still counts as an answer: ParseRank refuses it and Update logs a warning.
  response = body;
  hasResponsed = true;
}

void EndController::RequestReview() {
  // Held in a member because the callback uses the manager again to launch the review.
  review = std::make_unique<Engine::ReviewManager>();
  review->RequestReview([this](bool ok, const std::string&) {
    // A failed request is ignored: the player is not asked.
    if (ok && review) review->LaunchReview([](bool, const std::string&) {});
  });
}

void EndController::Rate() {
  // The identifier is appended with no separator, so the configured address must end exactly where
  // the identifier begins.
  OpenLink(KarvSettingManager::GetSettings().storePageUrl + Engine::Device::Get().ApplicationIdentifier());
}
void EndController::PlayMore() { OpenLink(KarvSettingManager::GetSettings().developerPageUrl); }
void EndController::OpenTwitter() { OpenLink(KarvSettingManager::GetSettings().twitterUrl); }
void EndController::OpenLine() { OpenLink(KarvSettingManager::GetSettings().lineUrl); }

ENGINE_REGISTER_COMPONENT(EndController);
ENGINE_REGISTER_ACTION(EndController, Rate);
ENGINE_REGISTER_ACTION(EndController, PlayMore);
ENGINE_REGISTER_ACTION(EndController, OpenTwitter);
ENGINE_REGISTER_ACTION(EndController, OpenLine);

}  // namespace Karv
