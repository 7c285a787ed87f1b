/*
 * Shows the current settings as rows and applies a change as soon as its row is tapped. Show
 * writes the labels and values, then removes the rows that do not apply to the scene, the language
 * or the stored consent. The click handlers change the shared GameSettings or PrefsManager state
 * first and refresh the texts afterwards, because the texts are read back from that state.
 */
#include "karv/dialogs/SettingsBox.h"

#include "engine/core/Actions.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/state/RoomModel.h"
#include "karv/services/SceneController.h"
#include "karv/dialogs/AlertBoxManager.h"
#include "karv/dialogs/BoxLinks.h"
#include "karv/dialogs/DialogBox.h"
#include "karv/settings/GameSettings.h"
#include "karv/settings/PrefsManager.h"

namespace Karv {

namespace {
// Compared with the active scene's name, so renaming the room scene means changing this too, or
// the tutorial row vanishes there.
constexpr const char* ROOM_SCENE = "Main";
// The height of one row of the template: each row is a whole tap target, so at least 88 units.
constexpr float MENU_ROW_HEIGHT = 88;
}  // namespace

void SettingsBox::Show() {
  escapeable = true;
  AlertBox::Show();
  UpdateLanguage();
  UpdateSonud();
  // The tutorial belongs to the room scene, the only one with a room model.
  if (Engine::SceneManager::ActiveSceneName() != ROOM_SCENE) DeleteMenu("Window/Tutorial");
  // This row revokes consent, so it goes when none is stored, and in Japanese, where PolicyBox
  // does not ask for it. The link to the policy page stays in either case.
  if (GameSettings::language == LanguageType::Ja || !PrefsManager::IsPolicyAccepted()) DeleteMenu("Window/Policy");
}

void SettingsBox::UpdateLanguage() {
  BehaviourExtension::SetText(*this, "Window/Title", "設定", "Settings");
  BehaviourExtension::SetText(*this, "Window/Sound", "サウンド", "Sounds");
  BehaviourExtension::SetText(*this, "Window/Language", "言語", "Language");
  BehaviourExtension::SetText(*this, "Window/Policy", "プライバシーポリシーへの同意", "Privacy Policy Acception");
  BehaviourExtension::SetText(*this, "Window/OpenPolicy", "<color=#0044cc><i>プライバシーポリシー</i></color>",
                              "<color=#0044cc><i>Privacy Policy</i></color>");
  BehaviourExtension::SetText(*this, "Window/Tutorial", "遊び方", "How to Play");
  const char* value =
      GameSettings::language == LanguageType::En ? "日本語 / <b>English</b>" : "<b>日本語</b> / English";
  // The value shows both languages with the current one in bold, so the same string serves for
  // Japanese and English.
  BehaviourExtension::SetText(*this, "Window/Language/Text", value, value);
}

void SettingsBox::UpdateSonud() {
  const char* value = GameSettings::mute ? "OFF" : "ON";
  BehaviourExtension::SetText(*this, "Window/Sound/Text", value, value);
}

void SettingsBox::ClickSound() {
  GameSettings::ToggleMute();
  UpdateSonud();
}

void SettingsBox::LanguageClick() {
  GameSettings::ToggleLanguage();
  // The controller is first looked for under this box's own root; the recorded instance is the
  // fallback when the box hangs elsewhere.
  SceneController* controller = Object()->Root()->GetComponentInChildren<SceneController>(true);
  if (!controller) controller = SceneController::RecordedInstance();
  if (controller) controller->UpdateLanguage();
  // The box's own labels are refreshed even when no controller was found.
  UpdateLanguage();
}

void SettingsBox::PolicyClick() {
  DialogBox* box = AlertBoxManager::CreateDialogBox();
  if (!box) return;
  box->Show(
      "同意を取り消し、ゲームを終了します。\nよろしいですか？", "Cancel your acception and exit the game. OK?", "はい",
      "OK", "いいえ", "Cancel",
      [] {
        // The revocation is stored before quitting, since nothing after the quit can be relied on
        // to run.
        PrefsManager::SavePolicyCancel();
        AlertBoxManager::QuitApplication();
      },
      [] {});
}

void SettingsBox::OpenPolicyClick() { OpenPrivacyPolicy(); }

void SettingsBox::TutorialClick() {
  if (closing) return;
  // The model is set by InjectRoomModel. Without one the box simply closes.
  if (roomModel) roomModel->tutorialVisible.SetValue(true);
  Close();
}

void SettingsBox::DeleteMenu(const std::string& name) {
  Engine::SceneObject* row = Object()->Find(name);
  // A row already switched off is left alone, so the window is not shortened twice for it.
  if (!row || !row->ActiveSelf()) return;
  if (Engine::SceneObject* window = Object()->Find("Window")) {
    Engine::Vector2 size = window->Rect().SizeDelta();
    // Losing both the tutorial and the consent row makes the window 2 × 88 = 176 units shorter.
    size.y -= MENU_ROW_HEIGHT;
    window->Rect().SetSizeDelta(size);
  }
  BehaviourExtension::DisableAndDestroy(row);
}

ENGINE_REGISTER_COMPONENT(SettingsBox);
ENGINE_REGISTER_ACTION(SettingsBox, ClickSound);
ENGINE_REGISTER_ACTION(SettingsBox, LanguageClick);
ENGINE_REGISTER_ACTION(SettingsBox, PolicyClick);
ENGINE_REGISTER_ACTION(SettingsBox, OpenPolicyClick);
ENGINE_REGISTER_ACTION(SettingsBox, TutorialClick);

}  // namespace Karv
