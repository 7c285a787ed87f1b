#include "karv/dialogs/EscapeButtonListener.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/dialogs/AlertBoxManager.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "karv/dialogs/IBackClosable.h"

namespace Karv {

// Never on the stack itself, the listener is the focus only while no box is open; the open quit
// dialog is then the focus box and takes the next back press.
void EscapeButtonListener::Update() {
  if (!AlertBoxManager::TakeBackKey(nullptr)) return;
  if (IBackClosable* window = TopmostOpenWindow()) window->CloseForBackKey();
  else AlertBoxManager::ShowQuitDialog();
}

IBackClosable* EscapeButtonListener::TopmostOpenWindow() const {
  Engine::Scene* scene = Object()->GetScene();
  if (!scene) return nullptr;
  // Parents are drawn before their children and earlier siblings before later ones, which is the
  // order of this walk: the last open one found lies on top.
  IBackClosable* topmost = nullptr;
  for (const auto& root : scene->Roots())
    for (IBackClosable* window : root->GetComponentsInChildren<IBackClosable>())
      if (window->IsOpenForBackKey()) topmost = window;
  return topmost;
}

ENGINE_REGISTER_COMPONENT(EscapeButtonListener);

}  // namespace Karv
