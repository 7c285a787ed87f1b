/*
 * Grants hints on a timer kept in hintTimer. HintClick in the base class reaches
 * PlayRewardAndShowHint, which opens the window and starts the timer on "Yes"; until that tween
 * ends, a request for a new entry gets a message instead. The tween also drives the button, which
 * is looked up at each use and may be absent.
 */
#include "karv/hints/WebHint.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/ads/WhileAlive.h"
#include "karv/hints/WebHintButton.h"
#include "karv/dialogs/AlertBoxManager.h"
#include "karv/dialogs/DialogBox.h"
#include "karv/dialogs/MessageAlertBox.h"
#include "karv/services/DisplayManager.h"
#include "karv/settings/KarvSettingManager.h"

namespace Karv {

void WebHint::Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) {
  if (DisplayManager::RemoveUnlessOn(DisplayPlatform::Web, Object())) return;
  Hint::Init(roomModel, roomConfiguration);
}

void WebHint::DescribeFields(Engine::Fields& f) { f.Add("hint-button", hintButton); }

WebHintButton* WebHint::Button() const {
  Engine::SceneObject* object = hintButton.Get();
  return object ? object->GetComponent<WebHintButton>() : nullptr;
}

void WebHint::PlayRewardAndShowHint(std::int32_t newHintIndex) {
  if (KarvSettingManager::GetSettings().skipAdMode) {
    currentIndex = newHintIndex;
    MakeVisible();
    return;
  }
  // Checked after skip mode, so skip mode ignores a running cool-down. currentIndex is left alone
  // here, and the entry granted before still reopens through HintClick.
  if (IsCoolingDown()) {
    if (WebHintButton* button = Button()) button->SetInCoolTime();
    if (MessageAlertBox* box = AlertBoxManager::CreateMessageAlertBox())
      box->Show("もうしばらくすると次のヒントが利用可能になります。",
                "In a few more moments the next hint will be available.");
    return;
  }
  DialogBox* box = AlertBoxManager::CreateDialogBox();
  if (!box) return;
  box->Show("広告を見てヒントを表示しますか？", "Do you want to see a hint by watching ads?", "はい", "Yes", "いいえ",
            "No",
            WhileAlive(*this,
                       [this, newHintIndex] {
                         currentIndex = newHintIndex;
                         MakeVisible();
                         StartHintTimer();
                       }),
            [] {});
}

void WebHint::StartHintTimer() {
  // An older tween is killed first, so that two timers do not write to the graph.
  if (hintTimer) hintTimer->Kill();
  // Linear, so t is the share of the 190 seconds that has passed: 0.5 after 95.
  hintTimer = Engine::Tweens::Value(0, 1, COOL_DOWN_SECONDS,
                                    WhileAlive(*this,
                                               [this](float t) {
                                                 if (WebHintButton* button = Button()) button->SetTimerGraphRatio(t);
                                               }))
                  ->SetEase(Engine::Ease::Linear)
                  ->SetTarget(this)
                  ->OnComplete(WhileAlive(*this, [this] {
                    // Dropped so that IsCoolingDown answers false from here on.
                    hintTimer.reset();
                    if (WebHintButton* button = Button()) button->UnsetInCoolTime();
                  }));
}

ENGINE_REGISTER_COMPONENT(WebHint);

}  // namespace Karv
