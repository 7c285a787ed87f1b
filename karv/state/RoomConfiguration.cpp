/*
 * Holds a room's content tables and refuses duplicate names while they are filled. The constructor
 * numbers the items, then checks flag and item names; custom states follow one AddCustom call at a
 * time. Lookups by item name then scan the table in order.
 */
#include "karv/state/RoomConfiguration.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "engine/core/Log.h"

namespace Karv {

namespace {

[[noreturn]] void Fail(const std::string& message) {
  Engine::Log::Error(message);
  throw std::invalid_argument(message);
}

// Names are dictionary and preference keys: two entries of one name would share a key and
// silently overwrite each other's saved state.
template <class Range, class NameOfEntry>
void RequireUnique(const Range& entries, NameOfEntry nameOf, const char* what) {
  std::set<std::string> seen;
  for (const auto& entry : entries) {
    const std::string& name = nameOf(entry);
    if (!seen.insert(name).second) Fail(std::string("Duplicate ") + what + " name in the room configuration: " + name);
  }
}

}  // namespace

RoomConfiguration::RoomConfiguration(std::vector<std::string> keys, std::vector<ItemData> items, std::string face,
                                     int slotCount, std::vector<ItemCombinationData> combinations,
                                     std::optional<std::vector<std::string>> faces)
    : stateKeyNames(std::move(keys)),
      itemData(Numbered(std::move(items))),
      initialFace(std::move(face)),
      itemSlotCount(slotCount),
      itemCombinationData(std::move(combinations)),
      saveFaceNames(std::move(faces)) {
  // The spelled-out return type keeps the result a reference; a deduced one would copy each name.
  RequireUnique(
      stateKeyNames, [](const std::string& s) -> const std::string& { return s; }, "flag");
  RequireUnique(
      itemData, [](const ItemData& d) -> const std::string& { return d.name; }, "item");
}

// Works on its own copy because the ids must be set before the items enter the const itemData.
std::vector<ItemData> RoomConfiguration::Numbered(std::vector<ItemData> items) {
  for (std::size_t i = 0; i < items.size(); ++i) items[i].id = static_cast<int>(i);
  return items;
}

RoomConfiguration& RoomConfiguration::AddCustom(const std::string& name, int initial) {
  // A refused name leaves the first value in place and does not reach customOrder, so the map and
  // the order list keep the same names.
  if (!customStates.emplace(name, initial).second)
    Fail("Duplicate custom state name in the room configuration: " + name);
  // The map sorts by name, so the order of adding is kept separately.
  customOrder.push_back(name);
  return *this;
}

bool RoomConfiguration::HasItemTag(const std::string& itemName, const std::string& tag) const {
  const ItemData* item = FindItem(itemName);
  return item && std::find(item->tags.begin(), item->tags.end(), tag) != item->tags.end();
}

// The pointer leads into itemData and is valid only as long as this configuration lives.
const ItemData* RoomConfiguration::FindItem(const std::string& itemName) const {
  for (const ItemData& item : itemData)
    if (item.name == itemName) return &item;
  return nullptr;
}

}  // namespace Karv
