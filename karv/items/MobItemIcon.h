// The phone layout of an inventory icon: a tap on the icon already selected opens the item's
// close-up.
#pragma once

#include "karv/items/ItemIcon.h"

namespace Karv {

class MobItemIcon : public ItemIcon {
 public:
  static constexpr float PICTURE_SCALE = 60.0f / 90.0f;

  void Arrange(const std::string& itemName, const std::string& sprite, int count, RoomModel& roomModel,
               const Engine::TemplateRef& itemIconImageVariant) override;
  void OnClickButton() override;
};

}  // namespace Karv
