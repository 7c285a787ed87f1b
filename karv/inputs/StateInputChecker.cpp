#include "karv/inputs/StateInputChecker.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/inputs/InputEnterButton.h"
#include "karv/services/SoundManager.h"

namespace Karv {

StateInputButton* StateInputChecker::AddButton(const std::string& target, int stateCount, const std::string& sound) {
  return AddButton(Find<StateInputButton>(target), stateCount, sound);
}

StateInputButton* StateInputChecker::AddButton(StateInputButton* button, int stateCount, const std::string& sound) {
  if (!button) return nullptr;
  Observable<int>* unit = GetStateObservable(addButtonCount);
  if (!unit) return nullptr;  // more buttons than the key has positions: logged, left unbound
  ++addButtonCount;
  button->Init(*unit, stateCount, "Click");
  AddOnClick(
      button->Object(),
      [button, sound] {
        button->Next();
        SoundManager::Play(sound);
      },
      static_cast<float>(button->extent));
  return button;
}

void StateInputChecker::AddEnterButton(const std::string& target) {
  Engine::SceneObject* at = FindObject(target);
  if (!at) return;
  auto* enter = at->GetComponent<InputEnterButton>();
  AddOnClick(at, [this, enter] {
    if (!Check() && enter) enter->PlayFailed();
  });
}

ENGINE_REGISTER_COMPONENT(StateInputChecker);

}  // namespace Karv
