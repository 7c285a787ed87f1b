// The phone layout of the inventory bar: the common bar, slots as the template draws them. On the
// web its branch of the scene (the bar's parent) removes itself, as the web bar does on the phone.
#pragma once

#include "karv/items/ItemBox.h"

namespace Karv {

class MobItemBox : public ItemBox {
 public:
  void Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) override;
};

}  // namespace Karv
