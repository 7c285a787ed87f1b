/*
 * Fills in the shared state lock for four tiles; the flag is asked at each check, so setting it
 * later needs no new set-up.
 */
#include "rooms/paint/inputs/FluorescenceInput.h"

#include "engine/core/ComponentRegistry.h"
#include "rooms/paint/inputs/StateLock.h"

namespace Paint {

void FluorescenceInput::Init(Karv::RoomModel& roomModel) {
  InputViewContent::Init(roomModel);
  SetUpStateLock(
      *this, roomModel,
      {KEY, Flags::FluorescenceInputUnlocked, Flags::PutItemLightSwitch, IndexedPaths(BUTTON_PREFIX, BUTTON_COUNT)});
}

ENGINE_REGISTER_COMPONENT(FluorescenceInput);

}  // namespace Paint
