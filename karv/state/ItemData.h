// One item of a room's item table: its name, the inventory slot its icon sits in, the message its
// close-up shows, and how its close-up and icon are made.
#pragma once

#include <string>
#include <vector>

#include "karv/base/KarvName.h"

namespace Karv {

class ItemData {
 public:
  // The message keys the framework makes from an item's name where the room gives none: its
  // close-up's description and the caption of picking it up (or making it by a combination).
  static std::string DescriptionKeyOf(const std::string& itemName);  // "zoom.item." + snake case
  static std::string PickupKeyOf(const std::string& itemName);       // "get.item." + snake case

  // A `descriptionKey` of "" becomes DescriptionKeyOf(name).
  ItemData(std::string name, int slot, std::string descriptionKey = "");
  template <NamedEnum E>
  ItemData(E name, int slot, std::string descriptionKey = "")
      : ItemData(NameOf(name), slot, std::move(descriptionKey)) {}

  // The close-up is the dedicated object `targetName` (the item's own name when "").
  ItemData& SetZoomVariant(const std::string& target = "");
  ItemData& SetIconVariant();
  ItemData& AddTag(const std::string& tag);
  template <NamedEnum E>
  ItemData& AddTag(E tag) {
    return AddTag(NameOf(tag));
  }

  const std::string name;
  // Position in the room's item table; RoomConfiguration numbers the items.
  int id = 0;
  // 0-based inventory slot of the icon; -1: never shown in the bar.
  const int slot;
  const std::string descriptionKey;
  bool isZoomVariant = false;
  bool isIconVariant = false;
  std::string targetName;
  std::vector<std::string> tags;
};

}  // namespace Karv
