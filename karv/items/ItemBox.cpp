/*
 * Builds the inventory bar from the room's configuration: first the numbered slots, then an icon
 * in the slot each item names. After that the bar does little itself, as the icons follow the room
 * model's counts and selection on their own. It keeps a map from item name to icon for later
 * look-ups.
 */
#include "karv/items/ItemBox.h"

#include "engine/core/Actions.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/scene/SceneLoader.h"
#include "karv/items/ItemIcon.h"
#include "karv/items/ItemIconImage.h"
#include "karv/services/ObjectAssetManager.h"
#include "karv/state/RoomConfiguration.h"
#include "karv/state/RoomModel.h"

namespace Karv {

void ItemBox::Init(RoomModel& model, RoomConfiguration& configuration) {
  roomModel = &model;
  const std::vector<Engine::AssetRef>& pictures = ObjectAssetManager::GetItemIconSprites();

  // Asked once for the whole bar; the layouts override it, and without a value the slots keep the
  // size of their template.
  const std::optional<Engine::Vector2> slotSize = GetItemSlotSize(configuration);
  for (int i = 0; i < configuration.itemSlotCount; ++i) {
    Engine::SceneObject* slot = Engine::Templates::Instantiate(itemSlotTemplate, Object());
    if (!slot) return;  // the loader has named the template
    slot->SetName(SLOT_PREFIX + std::to_string(i));
    if (slotSize) slot->Rect().SetSizeDelta(*slotSize);
  }

  for (const ItemData& item : configuration.itemData) {
    // A negative slot marks an item that gets no icon in the bar.
    if (item.slot < 0) continue;
    Engine::SceneObject* slot = Object()->Find(SLOT_PREFIX + std::to_string(item.slot));
    // With five slots the built names run from ItemSlot0 to ItemSlot4, so slot 5 matches none of
    // them; such an item is logged and skipped, and the others still get their icons.
    if (!slot) {
      Engine::Log::Error(Object()->Path() + "/" + SLOT_PREFIX + std::to_string(item.slot) + " is not found.");
      continue;
    }
    Engine::SceneObject* copy = Engine::Templates::Instantiate(iconTemplate, slot);
    ItemIcon* icon = copy ? copy->GetComponent<ItemIcon>() : nullptr;
    if (!icon) {
      Engine::Log::Error(Object()->Path() + ": the icon template " + iconTemplate.Path() + " has no ItemIcon");
      if (copy) copy->Destroy();
      continue;
    }
    // Named before Arrange, so that an error logged there carries the item's name in the path.
    copy->SetName(item.name);
    // A table entry of the wrong kind leaves the icon without picture or variant.
    Engine::AssetRef entry = item.id < static_cast<int>(pictures.size()) ? pictures[item.id] : Engine::AssetRef();
    std::string sprite;
    Engine::TemplateRef variant;
    // At most one of `variant` and `sprite` is filled, and Arrange takes the empty one as "none".
    if (item.isIconVariant && entry.IsTemplate()) variant = Engine::TemplateRef(entry.Path());
    else if (!item.isIconVariant && entry.IsPicture()) sprite = entry.Path();
    else
      Engine::Log::Warning("the icon of " + item.name + " has " + (entry.Path().empty() ? "no entry" : entry.Path()) +
                           " in the icon pictures, where a " + (item.isIconVariant ? "template" : "picture") +
                           " belongs");
    icon->Arrange(item.name, sprite, configuration.itemSlotCount, model, variant);
    // A second item of the same name would take over this entry, while the earlier icon stays in
    // its slot.
    icons[item.name] = icon;
  }
}

void ItemBox::Clear() {
  // The icons are not touched here; they react to the model's value through their subscriptions.
  // Before Init there is no model and the call does nothing.
  if (roomModel) roomModel->itemSelected.SetValue("");
}

ItemIconImage* ItemBox::GetIconImage(const std::string& itemName) const {
  ItemIcon* icon = Icon(itemName);
  return icon ? icon->Object()->GetComponentInChildren<ItemIconImage>(true) : nullptr;
}

std::optional<Engine::Vector2> ItemBox::GetItemSlotSize(const RoomConfiguration& roomConfiguration) {
  (void)roomConfiguration;
  return std::nullopt;
}

ItemIcon* ItemBox::Icon(const std::string& itemName) const {
  auto it = icons.find(itemName);
  return it == icons.end() ? nullptr : it->second;
}

void ItemBox::DescribeFields(Engine::Fields& f) {
  f.Add("icon-template", iconTemplate).Add("item-slot-template", itemSlotTemplate);
}

ENGINE_REGISTER_COMPONENT(ItemBox);
ENGINE_REGISTER_ACTION(ItemBox, Clear);

}  // namespace Karv
