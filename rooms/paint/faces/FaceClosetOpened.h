// Inside the closet: the water vessel on the lower shelf, leading to its close-up, and the paint-tube
// lock box on the upper shelf, holding a battery. The water seen here has the colour of the last wash.
#pragma once

#include "karv/room/RoomFace.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/faces/LockBox.h"

namespace Paint {

class FaceClosetOpened : public Karv::RoomFace {
 public:
  static constexpr float BATTERY_EXTENT = 50;

  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;

 private:
  LockBox paintTubeBox{*this, NMClosetOpened::paintTubeInputRect, NMClosetOpened::paintTubeInputOpened,
                       NMClosetOpened::paintTubeInputDisplay};
};

}  // namespace Paint
