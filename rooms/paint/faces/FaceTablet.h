// The drawing tablet in the light-blue room, seen close: its screen is the tablet gadget, and the
// tablet-pen lock's buttons borrow the gadget's line modes from here to draw their lines alike.
#pragma once

#include "karv/room/RoomFace.h"
#include "rooms/paint/gadgets/TabletCanvas.h"

namespace Paint {

class TabletDisplay;

class FaceTablet : public Karv::RoomFace {
 public:
  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;
  const TabletPenHintCanvas::LineMode& GetLineMode(int mode);
  // The room scene's tablet face; nullptr when there is none.
  static FaceTablet* InRoom();

  TabletDisplay* tabletDisplay = nullptr;
};

}  // namespace Paint
