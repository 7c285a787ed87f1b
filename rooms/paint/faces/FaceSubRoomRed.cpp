/*
 * Puts one item up for collection and leaves the lock box to LockBox: Init has to wire it before
 * OnShow, because Restore shows an unwired box closed whatever its flag says.
 */
#include "rooms/paint/faces/FaceSubRoomRed.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"

namespace Paint {

void FaceSubRoomRed::Init(Karv::RoomModel& model) {
  back = Faces::Door;
  gradationBox.Wire(model, InputViews::GradationInput, Flags::GradationInputUnlocked);
  RegisterAsItem(NMSubRoomRed::colorSample, Items::ColorSample, Flags::GetItemColorSample, model, nullptr, "",
                 COLOR_SAMPLE_EXTENT);
}

void FaceSubRoomRed::OnShow() {
  RoomFace::OnShow();
  gradationBox.Restore();
}

ENGINE_REGISTER_COMPONENT(FaceSubRoomRed);

}  // namespace Paint
