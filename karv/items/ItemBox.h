// The inventory bar: a fixed row of slots, and in them one icon per item of the room, shown while the
// item is held. The selected item is the room model's `itemSelected`. The phone and web layouts
// (MobItemBox, WebItemBox) derive from it.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "karv/views/View.h"

namespace Karv {

class ItemIcon;
class ItemIconImage;

class ItemBox : public View {
 public:
  static constexpr const char* SLOT_PREFIX = "ItemSlot";

  // Builds the slots ("ItemSlot0", ...) and the icons of every item that has a slot.
  void Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) override;
  // Deselects (a tap target of the scene may name it: on-click="ItemBox.Clear").
  void Clear();
  // The picture part in the icon of `itemName`; nullptr when it has no icon or no such part.
  ItemIconImage* GetIconImage(const std::string& itemName) const;
  // The size every slot is given; none keeps the template's.
  virtual std::optional<Engine::Vector2> GetItemSlotSize(const RoomConfiguration& roomConfiguration);

  ItemIcon* Icon(const std::string& itemName) const;
  std::size_t IconCount() const { return icons.size(); }

  void DescribeFields(Engine::Fields& fields) override;

 protected:
  std::map<std::string, ItemIcon*> icons;
  Engine::TemplateRef iconTemplate;
  Engine::TemplateRef itemSlotTemplate;
  RoomModel* roomModel = nullptr;
};

}  // namespace Karv
