/*
 * Fills the item window with one close-up per configured item, registers each as a unit under the
 * item's name and hands out the combination rules. Only then does it start to follow the model's
 * viewed item, which decides the close-up on show.
 */
#include "karv/items/ItemView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/SceneLoader.h"
#include "karv/items/ItemZoom.h"
#include "karv/state/RoomConfiguration.h"
#include "karv/state/RoomModel.h"
#include "karv/services/ObjectAssetManager.h"

namespace Karv {

ItemZoom* ItemView::MakeZoom(const ItemData& item) {
  if (item.isZoomVariant) {
    Engine::SceneObject* dedicated = Object()->Find(item.targetName);
    ItemZoom* zoom = dedicated ? dedicated->GetComponent<ItemZoom>() : nullptr;
    if (!zoom) Engine::Log::Error(Object()->Path() + "/" + item.targetName + " is not found.");
    return zoom;
  }
  Engine::SceneObject* copy = Engine::Templates::Instantiate(itemZoomTemplate, Object());
  ItemZoom* zoom = copy ? copy->GetComponent<ItemZoom>() : nullptr;
  // A copy without the component is of no use as a close-up, so it is destroyed again and the item
  // is left out.
  if (copy && !zoom) {
    Engine::Log::Error(Object()->Path() + ": the close-up template " + itemZoomTemplate.Path() + " has no ItemZoom");
    copy->Destroy();
  }
  // Only copies are renamed. A dedicated close-up keeps its object name, and look-ups still work
  // because units are registered by item name.
  if (zoom) copy->SetName(item.name);
  return zoom;
}

void ItemView::Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) {
  const std::vector<Engine::AssetRef>& pictures = ObjectAssetManager::GetItemZoomSprites();
  for (const ItemData& item : roomConfiguration.itemData) {
    ItemZoom* zoom = MakeZoom(item);
    if (!zoom) continue;
    const bool picture = item.id < static_cast<int>(pictures.size()) && pictures[item.id].IsPicture();
    // With an empty path Arrange leaves Base's own picture in place.
    zoom->Arrange(picture ? pictures[item.id].Path() : "", item.name, item.descriptionKey);
    zoom->Object()->SetParent(Object(), 0);
    AddUnit(item.name, zoom->Object(), roomModel);
  }
  // Needs all units registered, since a rule may name items in either order. A rule whose close-up
  // is missing is passed over for that item.
  for (const ItemCombinationData& rule : roomConfiguration.itemCombinationData) {
    if (ItemZoom* first = GetItemZoom(rule.itemName)) first->AddCombinationItem(rule);
    if (!rule.commutative) continue;
    if (ItemZoom* second = GetItemZoom(rule.itemNameOther)) second->AddCombinationItem(rule);
  }
  // Comes last because the view takes up the current value at once, and the close-up it names must
  // already be a unit.
  SetUnitNameObservable(roomModel.itemViewed, true);
}

ItemZoom* ItemView::GetItemZoom(const std::string& itemName) const {
  Engine::SceneObject* unit = GetUnit(itemName);
  return unit ? unit->GetComponent<ItemZoom>() : nullptr;
}

void ItemView::DescribeFields(Engine::Fields& f) { f.Add("item-zoom-template", itemZoomTemplate); }

ENGINE_REGISTER_COMPONENT(ItemView);

}  // namespace Karv
