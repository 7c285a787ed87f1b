/*
 * Builds the common bar only on the phone; on another platform its branch is removed first and
 * nothing is set up.
 */
#include "karv/items/MobItemBox.h"

#include "engine/core/SceneObject.h"
#include "karv/services/DisplayManager.h"

#include "engine/core/Actions.h"
#include "engine/core/ComponentRegistry.h"

namespace Karv {

void MobItemBox::Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) {
  // The parent goes as a whole, or the bar alone when it has none.
  if (DisplayManager::RemoveUnlessOn(DisplayPlatform::Mob, Object()->Parent() ? Object()->Parent() : Object())) return;
  ItemBox::Init(roomModel, roomConfiguration);
}

ENGINE_REGISTER_COMPONENT(MobItemBox);
ENGINE_REGISTER_ACTION(MobItemBox, Clear);

}  // namespace Karv
