// The web layout of the inventory bar: the common bar with slots of its own size, whose icons show a
// zoom button and a selection marker (WebItemIcon). On the phone it removes its branch of the scene
// (the bar's parent) when it is initialised and builds nothing.
#pragma once

#include "karv/items/ItemBox.h"

namespace Karv {

class WebItemBox : public ItemBox {
 public:
  void Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) override;
  // 98 x 98, or 98 x 85 with more than four slots.
  std::optional<Engine::Vector2> GetItemSlotSize(const RoomConfiguration& roomConfiguration) override;
};

}  // namespace Karv
