/*
 * Adds the item's picture to an inventory icon after the common set-up, and makes a tap on the
 * selected icon show its item.
 */
#include "karv/item/MobItemIcon.h"

#include "engine/core/ComponentRegistry.h"
#include "karv/room/RoomModel.h"

namespace Karv {

void MobItemIcon::Arrange(const std::string& name, const std::string& sprite, int count, RoomModel& model,
                          const Engine::TemplateRef& itemIconImageVariant) {
  ItemIcon::Arrange(name, sprite, count, model, itemIconImageVariant);
  PlacePicture(sprite, PICTURE_SCALE);
}

void MobItemIcon::OnClickButton() {
  RoomModel* model = Model();
  if (!model) return;
  // Tested before the base call, which selects the item and would make the first tap pass too.
  if (model->IsItemSelected(itemName)) model->ShowItem(itemName);
  ItemIcon::OnClickButton();
}

ENGINE_REGISTER_COMPONENT(MobItemIcon);

}  // namespace Karv
