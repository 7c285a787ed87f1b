/*
 * Lets the player undo the screw with the selected screwdriver, which gives the spray can and
 * leads back to the stencil stand. Init has to run first, since showing the face and tapping the
 * screw both use the stored model untested.
 */
#include "rooms/paint/faces/FaceDeskSpray.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/services/SoundManager.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/content/RoomFlags.h"
#include "rooms/paint/content/Sounds.h"

namespace Paint {

namespace {
// A screw head is small under a fingertip.
constexpr float SCREW_EXTENT = 20;
}  // namespace

void FaceDeskSpray::Init(Karv::RoomModel& model) {
  roomModel = &model;
  back = Faces::DeskStencil;
  AddOnClick(
      NMDeskSpray::screwRect, [this] { TapScrew(); }, SCREW_EXTENT);
}

void FaceDeskSpray::OnShow() { roomModel->ShowMessage(MessageKey::desk_spray_screw); }

void FaceDeskSpray::TapScrew() {
  Karv::RoomModel& model = *roomModel;
  if (!model.IsItemSelected(Items::Screwdriver)) return model.ShowMessage(MessageKey::desk_spray_screw);
  model.GetItem(Items::WhiteSpray, Flags::GetItemWhiteSpray, MessageKey::get_item_white_spray, true);
  // Asked after the can is taken, because the condition counts the can's own flag; while the exit
  // sign is still screwed on, the screwdriver stays.
  if (RoomFlags::ToUseScrewdriver(model)) model.UseItem(Items::Screwdriver);
  model.MoveFace(Faces::DeskStencil);
  Karv::SoundManager::Play(Sounds::Screw);
}

ENGINE_REGISTER_COMPONENT(FaceDeskSpray);

}  // namespace Paint
