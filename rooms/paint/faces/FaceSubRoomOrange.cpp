/*
 * Lets the player pick up one item on a face behind the door; the darkness overlay is set afresh
 * whenever the face is shown, from the light state FaceDoor reports, so a light switched elsewhere
 * counts here.
 */
#include "rooms/paint/faces/FaceSubRoomOrange.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/faces/FaceDoor.h"

namespace Paint {

void FaceSubRoomOrange::Init(Karv::RoomModel& model) {
  back = Faces::Door;
  RegisterAsItem(NMSubRoomOrange::tabletPen, Items::TabletPen, Flags::GetItemTabletPen, model, nullptr, "",
                 TABLET_PEN_EXTENT);
}

void FaceSubRoomOrange::OnShow() {
  Karv::RoomFace::OnShow();
  Karv::BehaviourExtension::SetVisible(*this, NMSubRoomOrange::dark, !FaceDoor::IsLightOnFor(*this));
}

ENGINE_REGISTER_COMPONENT(FaceSubRoomOrange);

}  // namespace Paint
