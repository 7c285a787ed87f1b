/*
 * Hands out the single manager's template and picture lists through static getters, each with a
 * fallback for when there is no instance.
 */
#include "karv/services/ObjectAssetManager.h"

#include "engine/core/ComponentRegistry.h"

namespace Karv {

namespace {
// The list getters return references, so their empty answer must outlive the call.
const std::vector<Engine::AssetRef> NONE;
}

void ObjectAssetManager::DescribeFields(Engine::Fields& f) {
  f.Add("room-rect-template", roomRectTemplate)
      .Add("item-icon-sprites", itemIconSprites)
      .Add("item-zoom-sprites", itemZoomSprites);
}

Engine::TemplateRef ObjectAssetManager::GetRoomRectTemplate() {
  auto* manager = Instance();
  return manager ? manager->roomRectTemplate : Engine::TemplateRef(DEFAULT_ROOM_RECT);
}

const std::vector<Engine::AssetRef>& ObjectAssetManager::GetItemIconSprites() {
  auto* manager = Instance();
  // Refers to the manager's own list, so it must not be kept beyond the manager's life.
  return manager ? manager->itemIconSprites : NONE;
}

const std::vector<Engine::AssetRef>& ObjectAssetManager::GetItemZoomSprites() {
  auto* manager = Instance();
  return manager ? manager->itemZoomSprites : NONE;
}

ENGINE_REGISTER_COMPONENT(ObjectAssetManager);

}  // namespace Karv
