/*
 * Fills in the shared state lock for six wells; the closing true asks for a check at every change
 * and leaves out the enter button.
 */
#include "rooms/paint/inputs/PaletteInput.h"

#include "engine/core/ComponentRegistry.h"
#include "rooms/paint/inputs/StateLock.h"

namespace Paint {

void PaletteInput::Init(Karv::RoomModel& roomModel) {
  InputViewContent::Init(roomModel);
  SetUpStateLock(
      *this, roomModel,
      {KEY, Flags::PaletteInputUnlocked, Flags::GetItemPaletteWashed, IndexedPaths(BUTTON_PREFIX, BUTTON_COUNT), true});
}

ENGINE_REGISTER_COMPONENT(PaletteInput);

}  // namespace Paint
