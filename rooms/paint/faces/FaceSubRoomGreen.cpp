#include "rooms/paint/faces/FaceSubRoomGreen.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"

namespace Paint {

void FaceSubRoomGreen::Init(Karv::RoomModel& model) {
  back = Faces::Door;
  // The box and the paints were the code's clues: once it is open none is needed again. Whatever
  // is no longer held (the full pots went on the door) stays at none.
  crayonBox.Wire(
      model, InputViews::CrayonInput, Flags::CrayonInputUnlocked,
      {Items::CrayonBox, Items::YellowPaint, Items::YellowPaintHalf, Items::GreenPaint, Items::GreenPaintHalf});
  RegisterAsItem(NMSubRoomGreen::screwdriver, Items::Screwdriver, Flags::GetItemScrewdriver, model, nullptr, "",
                 SCREWDRIVER_EXTENT);
}

void FaceSubRoomGreen::OnShow() {
  crayonBox.Restore();
  RoomFace::OnShow();
}

ENGINE_REGISTER_COMPONENT(FaceSubRoomGreen);

}  // namespace Paint
