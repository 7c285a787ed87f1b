// The holder of the pictures the inventory and the item close-ups show and of the clickable-region
// template every tap region of the room is copied from. One per run, in the manager set.
#pragma once

#include <vector>

#include "engine/core/Fields.h"
#include "karv/base/SingletonBehaviour.h"

namespace Karv {

class ObjectAssetManager : public SingletonBehaviour<ObjectAssetManager> {
 public:
  static constexpr const char* DEFAULT_ROOM_RECT = "templates/RoomRect.xml";

  Engine::TemplateRef roomRectTemplate{DEFAULT_ROOM_RECT};
  // Indexed by an item's id.
  std::vector<Engine::AssetRef> itemIconSprites;
  std::vector<Engine::AssetRef> itemZoomSprites;

  void DescribeFields(Engine::Fields& fields) override;

  // The instance's template; without a manager (logged) the framework's own region.
  static Engine::TemplateRef GetRoomRectTemplate();
  // Empty lists without a manager (logged).
  static const std::vector<Engine::AssetRef>& GetItemIconSprites();
  static const std::vector<Engine::AssetRef>& GetItemZoomSprites();
};

}  // namespace Karv
