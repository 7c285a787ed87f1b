/*
 * Prepares the player for the system's tracking question and passes control to it. Show keeps the
 * caller's request, Start sets the arrow moving, and NextClick runs the request before closing.
 * The arrow's tween loops without end, so it is stopped both on Next and on destruction.
 */
#include "karv/dialogs/AttRequestMessageBox.h"

#include "engine/core/Actions.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/settings/GameSettings.h"

namespace Karv {

void AttRequestMessageBox::Show(std::function<void()> request) {
  showRequest = std::move(request);
  const bool english = GameSettings::language == LanguageType::En;
  if (Engine::SceneObject* en = imageEn.Get()) en->SetActive(english);
  if (Engine::SceneObject* ja = imageJa.Get()) ja->SetActive(!english);
  BehaviourExtension::SetText(
      *this, "Window/Text",
      "ご興味のある広告が流れるようにするには、\n次の画面で、「トラッキングを許可」を選択してください。\nトラッキングさ"
      "れるデータは、広告の表示以外には使用されません。",
      "If you want to see the ads you are interested in, please select \"Allow Tracking\" on the next screen.\nThe "
      "data being tracked will not be used for anything other than the display of ads.");
  BehaviourExtension::SetText(*this, "Window/Title", "広告の設定", "Ads Settings");
  BehaviourExtension::SetText(*this, "Window/Next/Text", "次へ", "Next");
  // Set before the box opens, so that it is not dismissible by the back key at any time while it
  // is up.
  escapeable = false;
  AlertBox::Show();
}

void AttRequestMessageBox::Start() {
  Engine::SceneObject* a = arrow.Get();
  if (!a) return;
  Engine::Vector2 at = a->Rect().AnchoredPosition();
  // Only x moves; y keeps the value from the layout. Restart makes the arrow jump back to its
  // starting x after each 0.75-second pass, and -1 repeats this endlessly.
  arrowTween = Engine::Tweens::MoveAnchored(a, {ARROW_X, at.y}, ARROW_SECONDS)->SetLoops(-1, Engine::LoopType::Restart);
}

void AttRequestMessageBox::NextClick() {
  // A second tap while the box is closing would otherwise run the request twice.
  if (IsClosing()) return;
  if (showRequest) showRequest();
  Close();
  StopArrow();
}

void AttRequestMessageBox::StopArrow() {
  if (arrowTween) arrowTween->Kill();
  // Clearing the pointer makes the later call from OnDestroy do nothing.
  arrowTween.reset();
}

void AttRequestMessageBox::OnDestroy() {
  StopArrow();
  AlertBox::OnDestroy();
}

void AttRequestMessageBox::DescribeFields(Engine::Fields& f) {
  AlertBox::DescribeFields(f);
  f.Add("arrow", arrow).Add("image-ja", imageJa).Add("image-en", imageEn);
}

ENGINE_REGISTER_COMPONENT(AttRequestMessageBox);
ENGINE_REGISTER_ACTION(AttRequestMessageBox, NextClick);

}  // namespace Karv
