/*
 * Sets up the common bar only on the web, removing its branch elsewhere, and gives the slots a
 * size of their own.
 */
#include "karv/items/WebItemBox.h"
#include "karv/services/DisplayManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/state/RoomConfiguration.h"

namespace Karv {

void WebItemBox::Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) {
  if (DisplayManager::RemoveUnlessOn(DisplayPlatform::Web, Object()->Parent() ? Object()->Parent() : Object())) return;
  ItemBox::Init(roomModel, roomConfiguration);
}

std::optional<Engine::Vector2> WebItemBox::GetItemSlotSize(const RoomConfiguration& roomConfiguration) {
  // Up to four slots are 98 by 98; from five on they are 98 by 85.
  return Engine::Vector2(98, roomConfiguration.itemSlotCount > 4 ? 85 : 98);
}

ENGINE_REGISTER_COMPONENT(WebItemBox);

}  // namespace Karv
