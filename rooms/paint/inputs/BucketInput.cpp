/*
 * Hands the shared state-lock set-up four buttons and a condition; checking at every change is not
 * asked for, so an enter button is bound.
 */
#include "rooms/paint/inputs/BucketInput.h"

#include "engine/core/ComponentRegistry.h"
#include "rooms/paint/inputs/StateLock.h"

namespace Paint {

void BucketInput::Init(Karv::RoomModel& roomModel) {
  InputViewContent::Init(roomModel);
  SetUpStateLock(*this, roomModel,
                 {KEY, Flags::BucketInputUnlocked, Flags::GetItemPalette, IndexedPaths(BUTTON_PREFIX, BUTTON_COUNT)});
}

ENGINE_REGISTER_COMPONENT(BucketInput);

}  // namespace Paint
