#include "karv/services/SceneController.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"

namespace Karv {

namespace {
// The unload hook is one for the whole run: installed by the first controller, kept when controllers
// come and go with their scenes (an unload hook owned by a controller would go with the very scene
// whose unload it must see).
bool unloadHookInstalled = false;

void InstallUnloadHook() {
  if (unloadHookInstalled) return;
  unloadHookInstalled = true;
  Engine::SceneManager::SceneUnloaded().Connect([](const std::string&) { Engine::TweenManager::KillAll(); });
}

const Engine::ResetRegistration resetSceneController(Engine::ResetStage::Game, "scene controller",
                                                     [] { unloadHookInstalled = false; });
}  // namespace

void SceneController::Awake() {
  CheckInstance();
  if (IsDuplicate()) return;
  Engine::SceneObject* child = Object()->Find("Stage");
  stage = child ? child->GetComponent<Engine::CanvasGroup>() : nullptr;
  stageToken = stage ? stage->Token() : std::weak_ptr<void>();
  if (!stage) Engine::Log::Error(Object()->Path() + "/Stage is not found.");
  InstallUnloadHook();
}

Engine::CanvasGroup* SceneController::Stage() const { return stageToken.expired() ? nullptr : stage; }

void SceneController::Freeze() {
  if (SceneController* c = Instance())
    if (auto* s = c->Stage()) s->SetInteractable(false);
}

void SceneController::Resume() {
  if (SceneController* c = Instance())
    if (auto* s = c->Stage()) s->SetInteractable(true);
}

bool SceneController::IsFreezing() {
  SceneController* c = RecordedInstance();
  if (!c) c = Instance();
  auto* s = c ? c->Stage() : nullptr;
  return s && !s->Interactable();
}

ENGINE_REGISTER_COMPONENT(SceneController);

}  // namespace Karv
