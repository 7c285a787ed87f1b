/*
 * Fills in the shared state lock for four gauges that sit directly below the lock, hence a prefix
 * without the "Buttons/" level.
 */
#include "rooms/paint/inputs/PaintTubeInput.h"

#include "engine/core/ComponentRegistry.h"
#include "rooms/paint/inputs/StateLock.h"

namespace Paint {

void PaintTubeInput::Init(Karv::RoomModel& roomModel) {
  InputViewContent::Init(roomModel);
  SetUpStateLock(
      *this, roomModel,
      {KEY, Flags::PaintTubeInputUnlocked, Flags::PaintTubeHintShown, IndexedPaths(BUTTON_PREFIX, BUTTON_COUNT)});
}

ENGINE_REGISTER_COMPONENT(PaintTubeInput);

}  // namespace Paint
