/*
 * Joins two item flags into one yes-or-no answer, read afresh from the room model at each call.
 */
#include "rooms/paint/content/RoomFlags.h"

#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"

namespace Paint {

bool RoomFlags::ToUseScrewdriver(const Karv::RoomModel& roomModel) {
  return roomModel.GetFlag(Flags::GetItemPictogramStencil) && roomModel.GetFlag(Flags::GetItemWhiteSpray);
}

}  // namespace Paint
