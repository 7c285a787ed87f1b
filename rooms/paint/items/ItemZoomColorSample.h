// The colour sample's close-up: first the closed deck with the code on its cover; a tap on it fans
// the five cards out about their pin (and they stay fanned for the rest of the run), each card a
// colour with its number and shape, which the player can drag into another order.
#pragma once

#include "karv/items/ItemZoom.h"

namespace Paint {

class ItemZoomColorSample : public Karv::ItemZoom {
 public:
  static constexpr const char* SORT_VIEW = "ColorSampleSortView";
  static constexpr const char* HINT_TEXT = "HintText";

  using ItemZoom::Init;
  // Not the base's: the deck's tap fans it out instead of combining or describing it.
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;
  void UpdateVisible();

  bool isSortView = false;
};

}  // namespace Paint
