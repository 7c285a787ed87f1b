// The crayons' close-up: the green and the blue crayon, whose wrappers are printed on the back too.
// A tap turns them over and back; with the crayon box selected, a tap puts them into the box and
// opens the box's close-up instead.
#pragma once

#include "karv/items/ItemZoom.h"

namespace Paint {

class ItemZoomCrayons : public Karv::ItemZoom {
 public:
  using ItemZoom::Init;
  // Not the base's: the crayons turn over rather than only being described.
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;
  // Whether the crayons went into the box (the box was selected).
  bool CheckCrayonBox();

 private:
  Karv::RoomModel* roomModel = nullptr;
};

}  // namespace Paint
