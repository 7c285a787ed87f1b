/*
 * Gates the caller's action behind consent. Show either runs the action at once and removes the
 * box, or keeps it and opens the box; AcceptClick then stores the consent and runs the action.
 */
#include "karv/dialogs/PolicyBox.h"

#include "engine/core/Actions.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/dialogs/BoxLinks.h"
#include "karv/settings/GameSettings.h"
#include "karv/settings/PrefsManager.h"

namespace Karv {

void PolicyBox::Show(std::function<void()> acceptedAction) {
  escapeable = false;
  // No question is needed here, so the box is destroyed without AlertBox::Show having run. The
  // caller's action may therefore run before Show returns.
  if (PrefsManager::IsPolicyAccepted() || GameSettings::language == LanguageType::Ja) {
    if (acceptedAction) acceptedAction();
    BehaviourExtension::DisableAndDestroy(Object());
    return;
  }
  accepted = std::move(acceptedAction);
  BehaviourExtension::SetText(*this, "Window/Title", "広告について", "About Ads");
  BehaviourExtension::SetText(
      *this, "Window/Text",
      "このアプリには広告が含まれます。\n広告配信ツールとしてAdMob(Google "
      "Inc.)"
      "を使用しており、ご利用者の情報が自動で取得される場合があります。\nこれらの情報は、広告の配信以外には利用されませ"
      "ん。"
      "\n詳しくは、<color=#0044cc><i>プライバシーポリシー</i></color>をご覧ください。",
      "This app contains ads.\nWe use AdMob (Google Inc.) as an ad serving tool, and your information may be "
      "automatically collected.\nThis information will not be used for any purpose other than to serve ads.\nFor more "
      "information, please see our <color=#0044cc><i>privacy policy</i></color>.");
  BehaviourExtension::SetText(*this, "Window/AcceptButton/Text", "OK", "Accept");
  AlertBox::Show();
}

void PolicyBox::AcceptClick() {
  // Keeps a second tap during the closing from running the action again.
  if (closing) return;
  // Stored before the action runs, so code called from it already finds the consent in place.
  PrefsManager::SavePolicyAccepted();
  if (accepted) accepted();
  Close();
}

void PolicyBox::PolicyClick() { OpenPrivacyPolicy(); }

ENGINE_REGISTER_COMPONENT(PolicyBox);
ENGINE_REGISTER_ACTION(PolicyBox, AcceptClick);
ENGINE_REGISTER_ACTION(PolicyBox, PolicyClick);

}  // namespace Karv
