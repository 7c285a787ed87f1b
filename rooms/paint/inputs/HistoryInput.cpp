/*
 * Binds six buttons to a serial checker that collects their indices in the order of the presses. A
 * button's drawn circle doubles as the mark that it is used up for this attempt. Failure and the
 * reset button both go through the checker's Reset, and its onReset signal wipes the circles.
 */
#include "rooms/paint/inputs/HistoryInput.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "karv/inputs/SerialInputChecker.h"
#include "karv/services/SceneController.h"
#include "karv/services/SoundManager.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/Sounds.h"
#include "rooms/paint/gadgets/TabletCanvas.h"
#include "rooms/paint/inputs/buttons/HistoryInputButton.h"

namespace Paint {

void HistoryInput::Init(Karv::RoomModel& roomModel) {
  InputViewContent::Init(roomModel);
  checker = GetComponent<Karv::SerialInputChecker>();
  if (!checker) return;
  // The solution is read from HistoryHintCanvas, not repeated here, so a change of the key there
  // reaches the lock.
  checker->Init(HistoryHintCanvas::key, Flags::HistoryInputUnlocked, roomModel,
                [&roomModel] { return roomModel.GetFlag(Flags::DoorPaintedTemperature); });
  for (int t = 0; t < BUTTON_COUNT; ++t) {
    const std::string path = BUTTON_PREFIX + std::to_string(t);
    HistoryInputButton* button = Find<HistoryInputButton>(path);
    buttons[static_cast<std::size_t>(t)] = button;
    if (!button) continue;
    button->Init();
    checker->NameButton(t, FindObject(path));
    AddOnClick(
        path,
        [this, button, t] {
          // An attempt uses every button once: a second press on one cannot count.
          if (button->IsPushed()) return;
          // Drawn before the index is entered, so that a reset set off by Input would wipe this
          // circle too.
          button->Pushed();
          checker->Input(t);
          Karv::SoundManager::Play(Sounds::Click);
        },
        BUTTON_EXTENT);
  }
  checker->onReset.Connect(this, [this] { ClearButtons(); });
  checker->onFailed.Connect(this, [this] {
    // Frozen until the shake calls back; the callback has to resume, or the scene would stay
    // frozen.
    Karv::SceneController::Freeze();
    PlayPunchOnFailed(BUTTONS, [this] {
      checker->Reset();
      Karv::SceneController::Resume();
    });
  });
  AddOnClick(RESET_BUTTON, [this] {
    checker->Reset();
    Karv::SoundManager::Play(Sounds::Click);
  });
}

void HistoryInput::ClearButtons() {
  for (HistoryInputButton* button : buttons)
    if (button) button->Init();
}

ENGINE_REGISTER_COMPONENT(HistoryInput);

}  // namespace Paint
