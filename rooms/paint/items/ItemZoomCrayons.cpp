/*
 * Turns the crayons over and back on a tap, unless the crayon box is selected. Both taps ask
 * CheckCrayonBox first and stop if it has put the crayons away, so one tap never does both.
 */
#include "rooms/paint/items/ItemZoomCrayons.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/services/SoundManager.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/content/Sounds.h"

namespace Paint {

using Karv::BehaviourExtension;

void ItemZoomCrayons::Init(Karv::RoomModel& model) {
  roomModel = &model;
  AddOnClick(NMCrayons::base, [this] {
    if (CheckCrayonBox()) return;
    roomModel->ShowMessage(MessageKey::zoom_item_crayons);
    BehaviourExtension::SetVisible(*this, NMCrayons::crayonsTurned, true);
  });
  AddOnClick(NMCrayons::crayonsTurned, [this] {
    if (CheckCrayonBox()) return;
    BehaviourExtension::SetVisible(*this, NMCrayons::crayonsTurned, false);
  });
}

// Each showing starts with the crayons' front, however they were left.
void ItemZoomCrayons::OnShow() { BehaviourExtension::SetVisible(*this, NMCrayons::crayonsTurned, false); }

bool ItemZoomCrayons::CheckCrayonBox() {
  if (!roomModel->IsItemSelected(Items::CrayonBox)) return false;
  // Set before ShowItem, because the box's close-up reads this flag in its OnShow to decide
  // whether its end can be tapped.
  roomModel->SetFlag(Flags::PutItemCrayons);
  roomModel->UseItem(Items::Crayons);
  roomModel->ShowItem(Items::CrayonBox);
  roomModel->ShowMessage(MessageKey::zoom_item_crayon_box_put);
  Karv::SoundManager::Play(Sounds::PutLight);
  return true;
}

ENGINE_REGISTER_COMPONENT(ItemZoomCrayons);

}  // namespace Paint
