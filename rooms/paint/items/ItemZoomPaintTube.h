// The paint tubes' close-up: four tubes side by side, each squeezed by a tap, once per run. The
// lengths of paint they give (3, 1, 2 and 4 marks, left to right) are the code of the paint-tube
// lock in the closet; the first tap on any tube tells the room that the hint has been seen.
#pragma once

#include <array>

#include "karv/items/ItemZoom.h"

namespace Paint {

class ItemZoomPaintTube : public Karv::ItemZoom {
 public:
  static constexpr const char* UNIT_PREFIX = "PaintTubeUnit";
  // Marks of paint each tube holds, left to right.
  static constexpr std::array<int, 4> LENGTHS{3, 1, 2, 4};

  using ItemZoom::Init;
  // Not the base's: a tap on a tube squeezes it instead of describing the tubes.
  void Init(Karv::RoomModel& roomModel) override;
};

}  // namespace Paint
