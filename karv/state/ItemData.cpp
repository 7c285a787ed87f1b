/*
 * Fills in an item's entry, deriving message keys from its name; the setters return the item
 * itself so that calls can be chained.
 */
#include "karv/state/ItemData.h"

#include "karv/base/TextUtil.h"

namespace Karv {

// The key is made from the member name because itemName has been moved from; this needs name
// declared before descriptionKey.
ItemData::ItemData(std::string itemName, int itemSlot, std::string key)
    : name(std::move(itemName)),
      slot(itemSlot),
      descriptionKey(key.empty() ? DescriptionKeyOf(this->name) : std::move(key)) {}

std::string ItemData::DescriptionKeyOf(const std::string& itemName) {
  return "zoom.item." + TextUtil::GetSnakeCase(itemName);
}

std::string ItemData::PickupKeyOf(const std::string& itemName) {
  return "get.item." + TextUtil::GetSnakeCase(itemName);
}

ItemData& ItemData::SetZoomVariant(const std::string& target) {
  targetName = target.empty() ? name : target;
  isZoomVariant = true;
  return *this;
}

ItemData& ItemData::SetIconVariant() {
  isIconVariant = true;
  return *this;
}

ItemData& ItemData::AddTag(const std::string& tag) {
  tags.push_back(tag);
  return *this;
}

}  // namespace Karv
