#include "rooms/paint/faces/FaceClosetOpened.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/faces/WallLinks.h"

namespace Paint {

using Karv::FlagNode;

void FaceClosetOpened::Init(Karv::RoomModel& roomModel) {
  back = Faces::Closet;
  AddMoveOnClick(*this, NMClosetOpened::waterVesselRect, Faces::WaterVessel, roomModel);
  // The squeezed tube is the lock's clue: it is spent once the lock opens.
  paintTubeBox.Wire(roomModel, InputViews::PaintTubeInput, Flags::PaintTubeInputUnlocked, {Items::PaintTube});
  RegisterAsItem(NMClosetOpened::battery, Items::Battery, Flags::GetItemBatteryCloset, roomModel, nullptr, "",
                 BATTERY_EXTENT);
  // The key's wash turns the red water blue, so only one of the two is ever seen.
  Bind(NMClosetOpened::waterRed,
       FlagNode::And(FlagNode::Id(Flags::GetItemPaletteWashed), FlagNode::Not(Flags::GetItemDrawerKey)), roomModel);
  Bind(NMClosetOpened::waterBlue, Flags::GetItemDrawerKey, roomModel);
  // Its second note read, the vessel has nothing more to tell.
  Bind(NMClosetOpened::waterVesselRect, FlagNode::Not(Flags::ColorWaterInput2Unlocked), roomModel);
}

void FaceClosetOpened::OnShow() {
  RoomFace::OnShow();
  paintTubeBox.Close();
}

ENGINE_REGISTER_COMPONENT(FaceClosetOpened);

}  // namespace Paint
