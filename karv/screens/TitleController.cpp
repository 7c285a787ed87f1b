/*
 * Leads from the title's buttons to the next scene. A new game and a continued one differ in
 * GameSettings::load and in whether a play is reported; both end in StartLoading, which fades the
 * screen and then changes the scene. The leaving flag is set there and tested by StartNewGame and
 * ContinueClick, so a further tap during the fade does not start a second departure.
 */
#include "karv/screens/TitleController.h"

#include "engine/core/Actions.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "karv/dialogs/AppAlertBox.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/services/DisplayManager.h"
#include "karv/ads/InterstitialAdManager.h"
#include "karv/network/CounterAPI.h"
#include "karv/screens/CounterGraph.h"
#include "karv/effects/UIEffect.h"
#include "karv/dialogs/AlertBoxManager.h"
#include "karv/dialogs/BoxLinks.h"
#include "karv/dialogs/DialogBox.h"
#include "karv/settings/GameSettings.h"
#include "karv/settings/PrefsManager.h"
#include "karv/settings/RoomIdentity.h"

namespace Karv {

void TitleController::DescribeFields(Engine::Fields& f) { f.Add("title", title); }

void TitleController::Awake() {
  SceneController::Awake();
  // A duplicate stops before it touches the web controls.
  if (IsDuplicate()) return;
  DisplayManager::RemoveUnlessOn(DisplayPlatform::Web, Object()->Find(WEB_UI_PATH));
}

void TitleController::Start() {
  // The language comes first, because the texts written next are chosen by it.
  GameSettings::SetToSystemLanguage();
  UpdateLanguage();
  Engine::SceneObject* object = BehaviourExtension::FindIncludesInactive(*this, "Continue");
  // Without saved data there is nothing to continue, so the button does not react to taps.
  if (auto* button = object ? object->GetComponent<Engine::Button>() : nullptr)
    button->SetInteractable(PrefsManager::SaveDataExists());
}

void TitleController::UpdateLanguage() {
  BehaviourExtension::SetText(*this, "New", "はじめから", "New");
  BehaviourExtension::SetText(*this, "Continue", "つづきから", "Continue");
  const std::string name = RoomName();
  BehaviourExtension::SetText(*this, "GameTitle", "<size=25>脱出ゲーム</size>\n" + name,
                              "<size=25>Escape Game</size>\n" + name);
  BehaviourExtension::SetText(*this, "PolicyText", "プライバシーポリシー", "Privacy Policy");
  if (DisplayManager::GetPlatform() == DisplayPlatform::Web)
    BehaviourExtension::SetText(*this, "AppText", "アプリ版", "App version");
  // The graph is a separate component that writes its own heading, so the change of language is
  // passed on to it; a scene without one is skipped.
  if (Engine::SceneObject* counter = Engine::World::FindByName("Counter"))
    if (auto* graph = counter->GetComponent<CounterGraph>()) graph->UpdateLanguage();
}

std::string TitleController::RoomName() const {
  // A title set in the scene data wins over the registered room's name; with neither, the name is
  // empty.
  if (!title.empty()) return title;
  const RoomIdentity* identity = RoomIdentity::Registered();
  return identity ? identity->titleName : "";
}

void TitleController::NewClick() {
  GameSettings::load = false;
  // With no saved data there is nothing to lose, so the game starts without a question.
  if (!PrefsManager::SaveDataExists()) return StartNewGame();
  DialogBox* box = AlertBoxManager::CreateDialogBox();
  // Without a box the player cannot confirm, so no new game starts.
  if (!box) return;
  box->Show(
      "セーブデータは削除されます。\nよろしいですか？", "The saved data will be deleted.", "はい", "OK", "いいえ",
      "Cancel", [this] { StartNewGame(); }, [] {});
}

void TitleController::StartNewGame() {
  // A second tap during the fade must not count a second play.
  if (leaving) return;
  reportPlay = true;
  StartLoading();
}

void TitleController::ContinueClick() {
  // Tested before load is changed: a tap here during a new game's fade would otherwise turn that
  // game into a continued one.
  if (leaving) return;
  GameSettings::load = true;
  StartLoading();
  InterstitialAdManager::Show();
}

void TitleController::PolicyClick() { OpenPrivacyPolicy(); }

void TitleController::AppClick() {
  if (AppAlertBox* box = AlertBoxManager::CreateAppAlertBox()) box->Show();
}

void TitleController::StartLoading() {
  leaving = true;
  // The play is reported once the title's own requests are stopped: sent before, it would be
  // dropped with them whenever the server takes longer than the fade to read it, and the count
  // would be lost. The manager set carries it on into the room.
  auto leave = [report = reportPlay] {
    CounterAPI::StopAllRequests();
    if (report) CounterAPI::RequestSendPlay();
    Engine::SceneManager::LoadScene(NEXT_SCENE);
  };
  // The scene changes when the fade ends, or at once if the object has no effect. The callback
  // holds its own copy of reportPlay and does not use the controller.
  if (auto* effect = GetComponent<UIEffect>()) effect->FadeOut(leave);
  else leave();
}

ENGINE_REGISTER_COMPONENT(TitleController);
ENGINE_REGISTER_ACTION(TitleController, NewClick);
ENGINE_REGISTER_ACTION(TitleController, ContinueClick);
ENGINE_REGISTER_ACTION(TitleController, PolicyClick);
ENGINE_REGISTER_ACTION(TitleController, AppClick);

}  // namespace Karv
