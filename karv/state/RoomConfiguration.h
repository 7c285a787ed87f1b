// The declaration of a room's content: its flags, items, combination rules, initial face, inventory
// slot count, the faces remembered as the resume position, and its custom states. Filled once by the
// room's content and read-only afterwards; the room model is built from it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "karv/state/ItemCombinationData.h"
#include "karv/state/ItemData.h"
#include "karv/base/KarvName.h"

namespace Karv {

class RoomConfiguration {
 public:
  // Numbers the items by their table position (`id`). Names must be unique among the flags and
  // among the items: a duplicate is a content error that stops construction (std::invalid_argument).
  RoomConfiguration(std::vector<std::string> stateKeyNames, std::vector<ItemData> itemData, std::string initialFace,
                    int itemSlotCount, std::vector<ItemCombinationData> itemCombinationData = {},
                    std::optional<std::vector<std::string>> saveFaceNames = std::nullopt);
  template <NamedEnum Face>
  RoomConfiguration(std::vector<std::string> stateKeyNames, std::vector<ItemData> itemData, Face initialFace,
                    int itemSlotCount, std::vector<ItemCombinationData> itemCombinationData = {},
                    std::optional<std::vector<std::type_identity_t<Face>>> saveFaceNames = std::nullopt)
      : RoomConfiguration(std::move(stateKeyNames), std::move(itemData), NameOf(initialFace), itemSlotCount,
                          std::move(itemCombinationData), FaceNames(saveFaceNames)) {}

  // A custom state and its initial value; adding a name twice throws std::invalid_argument.
  RoomConfiguration& AddCustom(const std::string& name, int initial = 0);
  template <NamedEnum E>
  RoomConfiguration& AddCustom(E name, int initial = 0) {
    return AddCustom(NameOf(name), initial);
  }
  const std::map<std::string, int>& GetCustomStates() const { return customStates; }
  // Custom-state names in the order they were added (the order the model visits them in).
  const std::vector<std::string>& CustomStateOrder() const { return customOrder; }

  // Whether the first item named `itemName` carries the tag; false when no item has that name.
  bool HasItemTag(const std::string& itemName, const std::string& tag) const;
  template <NamedEnum E>
  bool HasItemTag(const std::string& itemName, E tag) const {
    return HasItemTag(itemName, NameOf(tag));
  }

  // The item of that name, or nullptr.
  const ItemData* FindItem(const std::string& itemName) const;

  const std::vector<std::string> stateKeyNames;
  const std::vector<ItemData> itemData;
  const std::string initialFace;
  const int itemSlotCount;
  const std::vector<ItemCombinationData> itemCombinationData;
  // Absent: no face is remembered as the resume position.
  const std::optional<std::vector<std::string>> saveFaceNames;

 private:
  template <class Face>
  static std::optional<std::vector<std::string>> FaceNames(const std::optional<std::vector<Face>>& faces) {
    if (!faces) return std::nullopt;
    std::vector<std::string> names;
    for (Face f : *faces) names.push_back(NameOf(f));
    return names;
  }
  static std::vector<ItemData> Numbered(std::vector<ItemData> items);

  std::map<std::string, int> customStates;
  std::vector<std::string> customOrder;
};

}  // namespace Karv
