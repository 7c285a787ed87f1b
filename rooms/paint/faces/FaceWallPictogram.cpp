/*
 * Turns a tap on the sign into a picked-up stencil, provided the screwdriver is the selected item;
 * otherwise a message is all that happens. The pick-up flag also hides the sign through its
 * binding.
 */
#include "rooms/paint/faces/FaceWallPictogram.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/services/SoundManager.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/content/RoomFlags.h"
#include "rooms/paint/content/Sounds.h"

namespace Paint {

void FaceWallPictogram::Init(Karv::RoomModel& model) {
  roomModel = &model;
  back = Faces::WallExit;
  Bind(NMWallPictogram::wallPictogram, Karv::FlagNode::Not(Flags::GetItemPictogramStencil), model);
  AddOnClick(NMWallPictogram::wallPictogram, [this] { OnSignClick(); });
}

void FaceWallPictogram::OnSignClick() {
  if (!roomModel->IsItemSelected(Items::Screwdriver)) {
    roomModel->ShowMessage(MessageKey::wall_pictogram_screw);
    return;
  }
  roomModel->GetItem(Items::PictogramStencil, Flags::GetItemPictogramStencil, MessageKey::get_item_pictogram_stencil,
                     true);
  // Asked only once the stencil has been handed over, so the answer is given for the state after
  // it; on a false answer the screwdriver stays with the player.
  if (RoomFlags::ToUseScrewdriver(*roomModel)) roomModel->UseItem(Items::Screwdriver);
  Karv::SoundManager::Play(Sounds::Screw);
}

ENGINE_REGISTER_COMPONENT(FaceWallPictogram);

}  // namespace Paint
