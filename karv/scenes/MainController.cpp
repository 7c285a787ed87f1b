/*
 * Handles the way into and out of the room scene with one curtain effect. Start uncovers the room;
 * an escape reports the completion, waits, then covers the room and loads the end scene. The
 * static fades look up the controller and its curtain at the moment they run, so callbacks can use
 * them without holding a pointer to either.
 */
#include "karv/scenes/MainController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/Reset.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "karv/effects/UIEffect.h"
#include "karv/screens/EndController.h"
#include "karv/state/RoomModel.h"
#include "karv/views/View.h"

namespace Karv {

namespace {
std::function<void()> completionSender;
const Engine::ResetRegistration reset(Engine::ResetStage::Game, "room scene flow", [] { completionSender = nullptr; });
}  // namespace

void MainController::SetCompletionSender(std::function<void()> sender) { completionSender = std::move(sender); }

void MainController::FollowEscape(RoomModel& model) {
  model.Escaped().Connect([] {
    // The sender is looked up when the escape fires, not when the model is connected, so one set
    // in between still takes over.
    if (completionSender) completionSender();
    else EndController::SendComplete();
    Engine::Tweens::DelayedCall(
        ESCAPE_DELAY_SECONDS, [] { FadeOut([] { Engine::SceneManager::LoadScene(END_SCENE); }); }, true);
  });
}

void MainController::Start() { FadeIn(); }

void MainController::UpdateLanguage() {
  // Hidden views too: a window opened later shows the new language without being asked again.
  for (View* view : Object()->GetComponentsInChildren<View>(true)) view->UpdateLanguage();
}

MainController* MainController::Current() {
  SceneController* controller = SceneController::Instance();
  auto* main = dynamic_cast<MainController*>(controller);
  // Logged only when a controller of another type is in place; with no controller at all the
  // result is a silent null.
  if (controller && !main) detail::LogNotAttached(typeid(MainController));
  return main;
}

UIEffect* MainController::Curtain() {
  if (UIEffect* known = curtain.Get()) return known;
  Engine::SceneObject* object = Engine::World::FindByName(CURTAIN_NAME);
  UIEffect* effect = object ? object->GetComponent<UIEffect>() : nullptr;
  if (!effect) {
    Engine::Log::Error(std::string(CURTAIN_NAME) + " is not found.");
    return nullptr;
  }
  curtain = effect;
  return effect;
}

void MainController::FadeIn() {
  MainController* c = Current();
  UIEffect* effect = c ? c->Curtain() : nullptr;
  if (!effect) return;
  // The names are from the room's side: to fade the room in, the curtain is shown and then fades
  // out. FadeOut below does the reverse.
  effect->Show();
  effect->FadeOut();
}

void MainController::FadeOut(std::function<void()> finish) {
  MainController* c = Current();
  UIEffect* effect = c ? c->Curtain() : nullptr;
  if (!effect) {
    if (finish) finish();
    return;
  }
  effect->Hide();
  effect->FadeIn(std::move(finish));
}

ENGINE_REGISTER_COMPONENT(MainController);

}  // namespace Karv
