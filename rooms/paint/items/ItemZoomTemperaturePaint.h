// The temperature paint's close-up: a tin whose paint shows the room's temperature, white when cool,
// light blue at the middle setting, orange when warm. Held under a finger while the room is not warm,
// the paint turns orange around it.
#pragma once

#include "karv/items/ItemIconImage.h"
#include "karv/items/ItemZoom.h"

namespace Paint {

class ItemZoomTemperaturePaint : public Karv::ItemZoom {
 public:
  static constexpr const char* WARM_PAINT = "OrangePaintWarm";
  static constexpr const char* LIGHT_BLUE_PAINT = "LightBluePaint";
  static constexpr const char* ORANGE_PAINT = "OrangePaint";
  static constexpr const char* LABEL_RECT = "LabalRect";

  using ItemZoom::Init;
  // Not the base's: the label describes the tin, the paint answers the finger.
  void Init(Karv::RoomModel& roomModel) override;
};

// The inventory icon of the temperature paint, in the colour of the room's temperature.
class ItemIconTemperaturePaint : public Karv::ItemIconImage {
 public:
  using ItemIconImage::Init;
  void Init(Karv::RoomModel& roomModel) override;
};

}  // namespace Paint
