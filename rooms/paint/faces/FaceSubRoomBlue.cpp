/*
 * Ties the pictogram lock box and the paint in it to the room's flags, and restores the box from
 * them each time the face is shown.
 */
#include "rooms/paint/faces/FaceSubRoomBlue.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"

namespace Paint {

void FaceSubRoomBlue::Init(Karv::RoomModel& model) {
  back = Faces::Door;
  pictogramBox.Wire(model, InputViews::PictogramInput, Flags::PictogramInputUnlocked);
  RegisterAsItem(NMSubRoomBlue::yellowPaint, Items::YellowPaint, Flags::GetItemYellowPaint, model, nullptr, "",
                 YELLOW_PAINT_EXTENT);
}

void FaceSubRoomBlue::OnShow() {
  pictogramBox.Restore();
  RoomFace::OnShow();
}

ENGINE_REGISTER_COMPONENT(FaceSubRoomBlue);

}  // namespace Paint
