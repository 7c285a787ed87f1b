// The close-up of one item in the item view: a large picture ("Base") that, when tapped, combines the
// item with the one selected in the inventory when the room declares such a rule, and otherwise
// shows the item's description. The room's own close-ups derive from it and add taps of their own.
#pragma once

#include <string>
#include <vector>

#include "karv/state/ItemCombinationData.h"
#include "karv/views/RoomClip.h"

namespace Engine {
class Image;
}

namespace Karv {

class ItemZoom : public RoomClip {
 public:
  static constexpr const char* BASE = "Base";

  // Keeps the item and its description; a picture given replaces Base's (a dedicated close-up passed
  // none keeps its own).
  virtual void Arrange(const std::string& baseSprite, const std::string& itemName,
                       const std::string& descriptionKey = "");
  using RoomClip::Init;
  // Registers the tap on Base; subclasses call it and add their own taps.
  void Init(RoomModel& roomModel) override;
  // Offers one more rule on this close-up (after those added before; no duplicate check).
  void AddCombinationItem(const ItemCombinationData& itemCombinationData);

  const std::string& ItemName() const { return itemName; }
  const std::string& DescriptionKey() const { return descriptionKey; }
  const std::vector<ItemCombinationData>& CombinationItems() const { return itemCombinationDataList; }
  Engine::Image* BaseImage() const { return baseImage; }

 protected:
  // Applies the first rule whose other ingredient is the selected item; whether one was.
  bool CheckItemCombination(RoomModel& roomModel);

  Engine::Image* baseImage = nullptr;
  std::string itemName;
  std::string descriptionKey;
  std::vector<ItemCombinationData> itemCombinationDataList;
};

}  // namespace Karv
