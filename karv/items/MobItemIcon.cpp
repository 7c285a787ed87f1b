/*
 * Adapts the common inventory icon to the phone: it tints the selection marker, places the scaled
 * picture and lets a second tap open the item.
 */
#include "karv/items/MobItemIcon.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "karv/state/RoomModel.h"
#include "karv/base/PaletteUtils.h"

namespace Karv {

void MobItemIcon::Arrange(const std::string& name, const std::string& sprite, int count, RoomModel& model,
                          const Engine::TemplateRef& itemIconImageVariant) {
  // The marker wears the room's accent, whatever colour the template was drawn with.
  Engine::SceneObject* marker = selected.Get();
  // Without a marker, or without a child "Image" in it, the tint is skipped.
  Engine::SceneObject* markerImage = marker ? marker->Find("Image") : nullptr;
  if (auto* image = markerImage ? markerImage->GetComponent<Engine::Image>() : nullptr)
    image->SetColor(PaletteUtils::accsent);
  // Stores the model and picks the variant template, both of which PlacePicture uses.
  ItemIcon::Arrange(name, sprite, count, model, itemIconImageVariant);
  PlacePicture(sprite, PICTURE_SCALE);
}

void MobItemIcon::OnClickButton() {
  RoomModel* model = Model();
  if (!model) return;
  // Has to precede the base call, which selects the item.
  if (model->IsItemSelected(itemName)) model->ShowItem(itemName);
  ItemIcon::OnClickButton();
}

ENGINE_REGISTER_COMPONENT(MobItemIcon);

}  // namespace Karv
