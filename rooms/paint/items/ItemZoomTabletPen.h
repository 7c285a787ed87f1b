// The tablet pen's close-up: a pen with four lamps along its barrel and a button. Each press lights
// the next lamp; the lit lamp decides how the pen draws on the tablet. The four lamps' line modes in
// lamp order are the tablet-pen lock's code.
#pragma once

#include <vector>

#include "karv/items/ItemZoom.h"

namespace Paint {

class ItemZoomTabletPen : public Karv::ItemZoom {
 public:
  // The line mode the pen draws with at lamp 0, 1, 2 and 3: thick yellow, thin red, thin blue,
  // thick blue.
  static inline const std::vector<int> modes{5, 0, 2, 3};
  static constexpr const char* LAMP_PREFIX = "Lamp";
  static constexpr float PUSHED_SECONDS = 0.1f;

  using ItemZoom::Init;
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;
  // The lamp `lampIndex` alone is lit and `mode` is its line mode.
  void UpdateMode();

  int lampIndex = 0;
  int mode = 5;

 private:
  Karv::RoomModel* roomModel = nullptr;
};

}  // namespace Paint
