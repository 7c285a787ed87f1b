#include "karv/items/MobItemBox.h"

#include "engine/core/Actions.h"
#include "engine/core/ComponentRegistry.h"

namespace Karv {

ENGINE_REGISTER_COMPONENT(MobItemBox);
ENGINE_REGISTER_ACTION(MobItemBox, Clear);

}  // namespace Karv
