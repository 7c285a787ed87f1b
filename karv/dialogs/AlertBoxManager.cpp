#include "karv/dialogs/AlertBoxManager.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "karv/services/SceneController.h"
#include "karv/dialogs/AppAlertBox.h"
#include "karv/dialogs/DialogBox.h"
#include "karv/dialogs/MessageAlertBox.h"
#include "karv/dialogs/PolicyBox.h"
#include "karv/dialogs/SettingsBox.h"

namespace Karv {

namespace {

// A box on the stack or fading, held weakly: a box whose object is gone no longer counts.
struct BoxEntry {
  const Engine::SceneObject* object;
  std::weak_ptr<void> token;
  std::int64_t since = 0;  // real time the entry was made
  bool Live() const { return !token.expired(); }
};

// A fade takes 0.2 s. One whose tween was stopped (all tweens are, when any scene unloads) never
// reports its end; past this it no longer holds the back key.
constexpr std::int64_t FADE_LIMIT_NANOS = 1'000'000'000;

struct ManagerState {
  std::vector<BoxEntry> showingBox;
  std::vector<BoxEntry> fading;
  RoomModel* roomModel = nullptr;
  std::string roomScene;  // the scene whose unload ends the room model
  bool unloadHookInstalled = false;
  std::int64_t backKeyFrame = -1;  // the frame whose back press has been acted on
};

ManagerState& State() {
  static ManagerState state;
  return state;
}

void Prune(std::vector<BoxEntry>& entries) {
  std::erase_if(entries, [](const BoxEntry& e) { return !e.Live(); });
}

void Remove(std::vector<BoxEntry>& entries, const Engine::SceneObject* box) {
  std::erase_if(entries, [box](const BoxEntry& e) { return e.object == box || !e.Live(); });
}

const Engine::ResetRegistration resetAlertBoxes(Engine::ResetStage::Game, "alert boxes",
                                                [] { AlertBoxManager::Reset(); });

}  // namespace

void AlertBoxManager::Reset() { State() = ManagerState(); }

template <class T>
T* AlertBoxManager::Create(Engine::TemplateRef AlertBoxManager::*which, const char* what) {
  AlertBoxManager* manager = Instance();
  if (!manager) return nullptr;
  const Engine::TemplateRef& ref = manager->*which;
  Engine::SceneObject* stage = Engine::World::FindByName("Stage");
  if (!stage) {
    Engine::Log::Error(std::string("The ") + what + " cannot be shown: the scene has no Stage");
    return nullptr;
  }
  Engine::SceneObject* copy = Engine::Templates::Instantiate(ref, stage);
  if (!copy) return nullptr;  // the template loader said why
  T* box = copy->GetComponent<T>();
  if (!box) {
    Engine::Log::Error(ref.Path() + ": the " + what + " template has no " + detail::TypeName(typeid(T)) +
                       " on its root");
    copy->SetActive(false);
    copy->Destroy();
  }
  return box;
}

DialogBox* AlertBoxManager::CreateDialogBox() { return Create<DialogBox>(&AlertBoxManager::dialogBox, "dialog box"); }
PolicyBox* AlertBoxManager::CreatePolicyBox() { return Create<PolicyBox>(&AlertBoxManager::policyBox, "policy box"); }
SettingsBox* AlertBoxManager::CreateSettingsBox() {
  SettingsBox* box = Create<SettingsBox>(&AlertBoxManager::settingsBox, "settings box");
  if (box && GetRoomModel()) box->InjectRoomModel(*GetRoomModel());
  return box;
}
MessageAlertBox* AlertBoxManager::CreateMessageAlertBox() {
  return Create<MessageAlertBox>(&AlertBoxManager::messageAlertBox, "message box");
}
MessageAlertBox* AlertBoxManager::CreateMessageAlertBoxWithoutButton() {
  return Create<MessageAlertBox>(&AlertBoxManager::messageAlertBoxWithoutButton, "message box");
}
AppAlertBox* AlertBoxManager::CreateAppAlertBox() {
  return Create<AppAlertBox>(&AlertBoxManager::appAlertBox, "app box");
}

void AlertBoxManager::SetFocusBox(const Engine::SceneObject* box) {
  if (!box) return;
  Remove(State().showingBox, box);  // shown twice, it is still one box
  State().showingBox.push_back({box, box->Token()});
}

void AlertBoxManager::CloseFocusBox() {
  auto& stack = State().showingBox;
  Prune(stack);
  if (!stack.empty()) stack.pop_back();
}

void AlertBoxManager::RemoveFocusBox(const Engine::SceneObject* box) { Remove(State().showingBox, box); }

bool AlertBoxManager::IsFocusBox(const Engine::SceneObject* box) {
  auto& stack = State().showingBox;
  Prune(stack);
  return stack.empty() || stack.back().object == box;
}

int AlertBoxManager::OpenBoxCount() {
  Prune(State().showingBox);
  return static_cast<int>(State().showingBox.size());
}

void AlertBoxManager::BeginFade(const Engine::SceneObject* box) {
  if (!box) return;
  Remove(State().fading, box);
  State().fading.push_back({box, box->Token(), Engine::Time::RealNanos()});
}

void AlertBoxManager::EndFade(const Engine::SceneObject* box) { Remove(State().fading, box); }

bool AlertBoxManager::IsAnyBoxFading() {
  const std::int64_t now = Engine::Time::RealNanos();
  std::erase_if(State().fading, [now](const BoxEntry& e) { return !e.Live() || now - e.since > FADE_LIMIT_NANOS; });
  return !State().fading.empty();
}

bool AlertBoxManager::TakeBackKey(const Engine::SceneObject* box) {
  if (!Engine::Input::BackKeyDown()) return false;
  ManagerState& s = State();
  const std::int64_t frame = Engine::Time::FrameCount();
  if (s.backKeyFrame == frame) return false;
  // A frozen stage is an animation that must not be interrupted; a fading box is half open or half
  // closed, and closing it then would leave the stack out of step with the screen.
  if (SceneController::IsFreezing() || IsAnyBoxFading()) return false;
  if (box ? !IsFocusBox(box) : OpenBoxCount() > 0) return false;
  s.backKeyFrame = frame;
  return true;
}

void AlertBoxManager::InjectRoomModel(RoomModel& roomModel) {
  ManagerState& s = State();
  s.roomModel = &roomModel;
  s.roomScene = Engine::SceneManager::ActiveSceneName();
  if (s.unloadHookInstalled) return;
  s.unloadHookInstalled = true;
  // The model lives exactly as long as its scene's container; a settings box opened later must not
  // reach it.
  Engine::SceneManager::SceneUnloaded().Connect([](const std::string& name) {
    if (name == State().roomScene) {
      State().roomModel = nullptr;
      State().roomScene.clear();
    }
  });
}

RoomModel* AlertBoxManager::GetRoomModel() { return State().roomModel; }

DialogBox* AlertBoxManager::ShowQuitDialog() {
  DialogBox* box = CreateDialogBox();
  if (!box) return nullptr;
  box->Show(
      "ゲームを終了しますか？", "Do you want to quit?", "はい", "Yes", "いいえ", "No", [] { QuitApplication(); },
      [] {});
  return box;
}

void AlertBoxManager::QuitApplication() {
  // Entries stored without a flush of their own (the consent) must not be lost with the process.
  Engine::Preferences::Save();
  Engine::Device::Get().Quit();
}

void AlertBoxManager::DescribeFields(Engine::Fields& f) {
  f.Add("dialog-box", dialogBox)
      .Add("policy-box", policyBox)
      .Add("settings-box", settingsBox)
      .Add("message-alert-box", messageAlertBox)
      .Add("message-alert-box-without-button", messageAlertBoxWithoutButton)
      .Add("app-alert-box", appAlertBox);
}

ENGINE_REGISTER_COMPONENT(AlertBoxManager);

}  // namespace Karv
