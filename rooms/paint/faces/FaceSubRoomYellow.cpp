/*
 * Gives the player one item to pick up on a face that leads back to the door; with nothing else to
 * refresh, the inherited OnShow is enough.
 */
#include "rooms/paint/faces/FaceSubRoomYellow.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/ObjectPaths.h"

namespace Paint {

void FaceSubRoomYellow::Init(Karv::RoomModel& model) {
  back = Faces::Door;
  RegisterAsItem(NMSubRoomYellow::crayonBox, Items::CrayonBox, Flags::GetItemCrayonBox, model, nullptr, "",
                 CRAYON_BOX_EXTENT);
}

ENGINE_REGISTER_COMPONENT(FaceSubRoomYellow);

}  // namespace Paint
