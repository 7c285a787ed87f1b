/*
 * Shows the second battery's picture when the inventory holds exactly two, counting again at each
 * OnShow through the model that Init stored.
 */
#include "rooms/paint/items/ItemZoomBattery.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"

namespace Paint {

void ItemZoomBattery::Init(Karv::RoomModel& model) {
  roomModel = &model;
  ItemZoom::Init(model);
}

void ItemZoomBattery::OnShow() {
  Karv::BehaviourExtension::SetVisible(*this, TWO, roomModel && roomModel->GetItemCount(Items::Battery) == 2);
}

ENGINE_REGISTER_COMPONENT(ItemZoomBattery);

}  // namespace Paint
