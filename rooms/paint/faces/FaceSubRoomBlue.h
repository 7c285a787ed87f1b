// The blue sub-room behind the blue door: the pictogram lock box on a side table, whose code is the
// exit-route chart on the wall; inside stands the yellow paint. Back leads to the door.
#pragma once

#include "karv/room/RoomFace.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/faces/LockBox.h"

namespace Paint {

class FaceSubRoomBlue : public Karv::RoomFace {
 public:
  static constexpr float YELLOW_PAINT_EXTENT = 20;

  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;

 private:
  LockBox pictogramBox{*this, NMSubRoomBlue::pictogramInputRect, NMSubRoomBlue::pictogramInputOpened,
                       NMSubRoomBlue::pictogramInputDisplay};
};

}  // namespace Paint
