// The box shelf on the shelf wall, seen nearer: its top tier with two lock boxes side by side, the
// history box (the second battery) and the tablet-pen box (the light switch). One box stands open at
// a time, and both are shut again whenever the shelf is shown.
#pragma once

#include "karv/room/RoomFace.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/faces/LockBox.h"

namespace Paint {

class FaceBoxShelf : public Karv::RoomFace {
 public:
  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;

 private:
  using Paths = NMBoxShelf;

  // Closes the other box first.
  void Open(const LockBox& box);
  void CloseShelf();

  LockBox history{*this, Paths::historyInputRect, Paths::historyInputOpened, Paths::historyInputDisplay};
  LockBox tabletPen{*this, Paths::tabletPenInputRect, Paths::tabletPenInputOpened, Paths::tabletPenInputDisplay};
};

}  // namespace Paint
