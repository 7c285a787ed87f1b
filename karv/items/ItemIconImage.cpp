/*
 * Gives both hooks empty defaults, so a derived picture overrides only what it needs.
 */
#include "karv/items/ItemIconImage.h"

#include "engine/core/ComponentRegistry.h"

namespace Karv {

void ItemIconImage::UpdateIcon(RoomModel& roomModel) { (void)roomModel; }
void ItemIconImage::OnUsed() {}

ENGINE_REGISTER_COMPONENT(ItemIconImage);

}  // namespace Karv
