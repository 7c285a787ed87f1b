/*
 * Binds fifteen keys to a serial checker, each entering its own index. A key's pushed state blocks
 * a second press until the attempt is cleared. Only a failed attempt clears it here: the shake
 * runs first, then keys and checker are reset together and the scene resumes.
 */
#include "rooms/paint/inputs/StencilInput.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "karv/inputs/SerialInputChecker.h"
#include "karv/services/SceneController.h"
#include "karv/services/SoundManager.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/Sounds.h"
#include "rooms/paint/inputs/buttons/StencilInputButton.h"

namespace Paint {

void StencilInput::Init(Karv::RoomModel& roomModel) {
  InputViewContent::Init(roomModel);
  checker = GetComponent<Karv::SerialInputChecker>();
  if (!checker) return;
  checker->Init(KEY, Flags::StencilInputUnlocked, roomModel,
                [&roomModel] { return roomModel.GetFlag(Flags::StencilHintShown); });
  for (int t = 0; t < STENSIL_INPUT_BUTTON_COUNT; ++t) {
    const std::string path = BUTTON_PREFIX + std::to_string(t);
    StencilInputButton* button = Find<StencilInputButton>(path);
    stencilInputButtons[static_cast<std::size_t>(t)] = button;
    if (!button) continue;
    button->Init();
    checker->NameButton(t, FindObject(path));
    AddOnClick(path, [this, button, t] {
      // A key counts once per attempt.
      if (button->isPushed()) return;
      // Marked before the index is entered, so the key already counts as used while the checker
      // reacts.
      button->Push();
      checker->Input(t);
      Karv::SoundManager::Play(Sounds::Click);
    });
  }
  checker->onFailed.Connect(this, [this] {
    Karv::SceneController::Freeze();
    PlayPunchOnFailed(BUTTONS, [this] {
      // The keys are restored by hand, since nothing here listens to the checker's reset; a key
      // left pushed would be dead in the next attempt.
      ResetButtons();
      checker->Reset();
      Karv::SceneController::Resume();
    });
  });
}

void StencilInput::ResetButtons() {
  for (StencilInputButton* button : stencilInputButtons)
    if (button) button->Reset();
}

ENGINE_REGISTER_COMPONENT(StencilInput);

}  // namespace Paint
