// The batteries' close-up: one battery, or two side by side once both have been found, so the player
// sees that the remote's pair is complete.
#pragma once

#include "karv/items/ItemZoom.h"

namespace Paint {

class ItemZoomBattery : public Karv::ItemZoom {
 public:
  static constexpr const char* TWO = "Two";

  using ItemZoom::Init;
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;

 private:
  Karv::RoomModel* roomModel = nullptr;
};

}  // namespace Paint
