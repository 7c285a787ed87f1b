// The phone layout of the inventory bar: the common bar, slots as the template draws them.
#pragma once

#include "karv/items/ItemBox.h"

namespace Karv {

class MobItemBox : public ItemBox {};

}  // namespace Karv
