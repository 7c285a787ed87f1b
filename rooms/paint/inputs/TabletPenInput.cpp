/*
 * Takes the solution from the pen's own modes, so lock and pen share one table; the closing true
 * checks at every change, without an enter button.
 */
#include "rooms/paint/inputs/TabletPenInput.h"

#include "engine/core/ComponentRegistry.h"
#include "rooms/paint/inputs/StateLock.h"
#include "rooms/paint/items/ItemZoomTabletPen.h"

namespace Paint {

void TabletPenInput::Init(Karv::RoomModel& roomModel) {
  InputViewContent::Init(roomModel);
  SetUpStateLock(*this, roomModel,
                 {ItemZoomTabletPen::modes, Flags::TabletPenInputUnlocked, Flags::GetItemTabletPen,
                  IndexedPaths(BUTTON_PREFIX, BUTTON_COUNT), true});
}

ENGINE_REGISTER_COMPONENT(TabletPenInput);

}  // namespace Paint
