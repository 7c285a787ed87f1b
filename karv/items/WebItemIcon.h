// The web layout of an inventory icon: the selected icon shows a zoom button that opens the close-up,
// and a tap on its selection marker deselects. Marker and zoom button fade in and out together.
#pragma once

#include "karv/items/ItemIcon.h"

namespace Karv {

class WebItemIcon : public ItemIcon {
 public:
  static constexpr float PICTURE_SCALE_WIDE = 70.0f / 90.0f;  // more than four slots
  static constexpr float PICTURE_SCALE = 80.0f / 90.0f;

  void Arrange(const std::string& itemName, const std::string& sprite, int count, RoomModel& roomModel,
               const Engine::TemplateRef& itemIconImageVariant) override;
  void Select() override;
  void ClearSelect() override;

  // The zoom button's tap: opens the item's close-up.
  void ZoomClick();
  // The selection marker's tap: nothing selected any more.
  void OnClickSelected();

 private:
  // The marker and the zoom button fade together.
  void Fade(bool in);
};

}  // namespace Karv
