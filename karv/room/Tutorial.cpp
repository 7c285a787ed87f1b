/*
 * Drives the overlay from one flag, the model's tutorialVisible: Start and Close only set it, and
 * the subscription made in Init turns its changes into fades. Init has to run before Start, which
 * does nothing without a model. Whether the overlay was shown before is kept apart from the flag,
 * as an integer preference.
 */
#include "karv/room/Tutorial.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/tween/TweenManager.h"
#include "karv/state/RoomModel.h"
#include "karv/effects/UIEffect.h"
#include "karv/settings/GameSettings.h"
#include "karv/settings/KarvSettingManager.h"
#include "karv/settings/PrefsManager.h"

namespace Karv {

namespace {
// A missing child is logged with its full path and returned as null; UpdateLanguage then skips
// that text.
Engine::SceneObject* FindChild(const Engine::Component& me, const char* path) {
  Engine::SceneObject* found = me.Object()->Find(path);
  if (!found) Engine::Log::Error(me.Object()->Path() + "/" + path + " is not found.");
  return found;
}
}  // namespace

void Tutorial::Init(RoomModel& model, RoomConfiguration&) {
  roomModel = &model;
  textEn = FindChild(*this, "TextEn");
  textJa = FindChild(*this, "TextJa");
  UpdateLanguage();
  model.tutorialVisible.Subscribe(
      this,
      [this](const bool& visible) {
        if (visible) OnShow();
        else OnClose();
      },
      false);
}

void Tutorial::Start() {
  if (!roomModel) return;
  // The mark is cleared before it is read below, so in test mode the overlay counts as unseen at
  // each start.
  if (KarvSettingManager::GetSettings().testMode) Engine::Preferences::SetInt(PrefsManager::TUTORIAL_SHOWN_KEY, 0);
  if (IsTutorualShown()) {
    roomModel->tutorialVisible.SetValue(false);
    // The fade-out that the notification started is replaced by hiding at once.
    if (UIEffect* effect = Effect()) {
      Engine::TweenManager::Kill(effect->Group());
      effect->Hide();
    }
    return;
  }
  // Marked before the overlay opens, so it counts as shown even if the player leaves without
  // closing it.
  Engine::Preferences::SetInt(PrefsManager::TUTORIAL_SHOWN_KEY, 1);
  roomModel->tutorialVisible.SetValue(true);
}

// An absent key reads as 0, which means not shown yet.
bool Tutorial::IsTutorualShown() { return Engine::Preferences::GetInt(PrefsManager::TUTORIAL_SHOWN_KEY, 0) == 1; }

UIEffect* Tutorial::Effect() const {
  auto* effect = GetComponent<UIEffect>();
  if (!effect) Engine::Log::Error(Object()->Path() + ": UIEffect is not attached to the tutorial");
  return effect;
}

void Tutorial::OnShow() {
  if (UIEffect* effect = Effect()) effect->FadeIn();
  UpdateLanguage();
}

void Tutorial::OnClose() {
  if (UIEffect* effect = Effect()) effect->FadeOut();
}

void Tutorial::Close() {
  if (roomModel) roomModel->tutorialVisible.SetValue(false);
}

bool Tutorial::IsOpenForBackKey() const { return roomModel && roomModel->tutorialVisible.GetValue(); }

void Tutorial::UpdateLanguage() {
  // Every language other than Ja gets the English text.
  const bool ja = GameSettings::language == LanguageType::Ja;
  if (textJa) textJa->SetActive(ja);
  if (textEn) textEn->SetActive(!ja);
}

ENGINE_REGISTER_COMPONENT(Tutorial);
ENGINE_REGISTER_ACTION(Tutorial, Close);

}  // namespace Karv
