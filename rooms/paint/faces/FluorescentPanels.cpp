#include "rooms/paint/faces/FluorescentPanels.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/room/RoomView.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/faces/FaceDoor.h"

namespace Paint {

// Both panels name their overlay "Dark"; the tables agree, so either is the path.
static_assert(std::string_view(NMColorPanel::dark) == std::string_view(NMDoorPanel::dark));

void FluorescentPanelFace::Init(Karv::RoomModel& model) {
  roomModel = &model;
  // Each panel is reached from two walls: back goes to the one the player came from.
  back = Karv::PrimitiveFaces::PreviousFace;
  AddOnClick(NMColorPanel::dark, [this] { roomModel->ShowMessage(MessageKey::fluorescent_hint); });
  Karv::RoomFace::Init(model);
}

void FluorescentPanelFace::OnShow() {
  Karv::BehaviourExtension::SetVisible(*this, NMColorPanel::dark, !FaceDoor::IsLightOnFor(*this));
  Karv::RoomFace::OnShow();
}

ENGINE_REGISTER_COMPONENT(FaceColorPanel);
ENGINE_REGISTER_COMPONENT(FaceDoorPanel);

}  // namespace Paint
