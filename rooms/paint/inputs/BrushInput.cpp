/*
 * Hands the brush lock's key, unlock flag and numbered buttons to the SequenceInputChecker on the
 * same object; without one it logs an error and connects no button.
 */
#include "rooms/paint/inputs/BrushInput.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "karv/inputs/SequenceInputChecker.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/Sounds.h"

namespace Paint {

void BrushInput::Init(Karv::RoomModel& roomModel) {
  InputViewContent::Init(roomModel);
  auto* checker = GetComponent<Karv::SequenceInputChecker>();
  if (!checker) {
    Engine::Log::Error(Object()->Path() + ": BrushInput needs a SequenceInputChecker on its object");
    return;
  }
  // The condition holds roomModel by reference and reads the flag when called, so the model must
  // outlive the checker's use of it.
  checker->Init(KEY, Flags::BrushInputUnlocked, roomModel,
                [&roomModel] { return roomModel.GetFlag(Flags::GetItemBrushHint); });
  for (int i = 0; i < BUTTON_COUNT; ++i) checker->AddButton(BUTTON_PREFIX + std::to_string(i), i, 0, Sounds::Click);
}

ENGINE_REGISTER_COMPONENT(BrushInput);

}  // namespace Paint
