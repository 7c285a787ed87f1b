#include "rooms/paint/faces/FaceSubRoomLightBlue.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/faces/FaceDoor.h"

namespace Paint {

void FaceSubRoomLightBlue::Init(Karv::RoomModel& model) {
  back = Faces::Door;
  AddOnClick(NMSubRoomLightBlue::tabletRect, [&model] { model.MoveFace(Faces::Tablet); });
  Bind(NMSubRoomLightBlue::tabletRect, Karv::FlagNode::Not(Flags::TabletPenInputUnlocked), model);
  // The screen seen from the room shows what the tablet's sheet shows: the circles until they have
  // opened the history lock.
  Bind(NMSubRoomLightBlue::tabletCircles, Karv::FlagNode::Not(Flags::HistoryInputUnlocked), model);
}

void FaceSubRoomLightBlue::OnShow() {
  Karv::RoomFace::OnShow();
  Karv::BehaviourExtension::SetVisible(*this, NMSubRoomLightBlue::dark, !FaceDoor::IsLightOnFor(*this));
}

ENGINE_REGISTER_COMPONENT(FaceSubRoomLightBlue);

}  // namespace Paint
