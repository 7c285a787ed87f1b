/*
 * Runs a chain of one-shot timers beside the scene load: Wait schedules Step, which changes the
 * text and calls Wait with the next count.
 */
#include "karv/scenes/LoadingController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"

namespace Karv {

void LoadingController::DescribeFields(Engine::Fields& f) { f.Add("wait-text", waitText); }

void LoadingController::Start() {
  if (!waitText.Get())
    Engine::Log::Error(Object()->Path() + ": the loading text " + waitText.Path() + " is not found.");
  Wait(0);
  Engine::SceneManager::LoadSceneAsync(NEXT_SCENE);
}

void LoadingController::Wait(int count) {
  tween = Engine::Timers::After(
      *this, DOT_SECONDS, [this, count] { Step(count); }, Engine::TimerClock::Real);
}

void LoadingController::Step(int count) {
  Engine::SceneObject* object = waitText.Get();
  Engine::Text* text = object ? object->GetComponentInChildren<Engine::Text>(true) : nullptr;
  // Without a text the chain ends here, as no further Wait is made.
  if (!text) return;
  int next = count + 1;
  // Counts 0, 1 and 2 each add a dot; count 3 restores the base text, so a cycle takes four steps.
  if (count > 2) {
    text->SetText(BASE_TEXT);
    next = 0;
  } else {
    text->SetText(text->GetText() + ".");
  }
  Wait(next);
}

ENGINE_REGISTER_COMPONENT(LoadingController);

}  // namespace Karv
