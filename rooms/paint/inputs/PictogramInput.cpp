/*
 * Fills in the shared state lock for four windows; nullopt means no flag is asked, so the right
 * position is enough on enter.
 */
#include "rooms/paint/inputs/PictogramInput.h"

#include "engine/core/ComponentRegistry.h"
#include "rooms/paint/inputs/StateLock.h"

namespace Paint {

void PictogramInput::Init(Karv::RoomModel& roomModel) {
  InputViewContent::Init(roomModel);
  SetUpStateLock(*this, roomModel,
                 {KEY, Flags::PictogramInputUnlocked, std::nullopt, IndexedPaths(BUTTON_PREFIX, BUTTON_COUNT)});
}

ENGINE_REGISTER_COMPONENT(PictogramInput);

}  // namespace Paint
