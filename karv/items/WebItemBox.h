// The web layout of the inventory bar. This build runs on phones only, so the web bar removes its
// branch of the scene when it is initialised and builds nothing; its slot size stays declared for
// the web build.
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
