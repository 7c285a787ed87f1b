// The small white room behind the unpainted door: the palette on the floor, the fluorescence lock box
// holding the blue paint, a hint picture, and, while the room light is off, two fluorescent marks.
#pragma once

#include "karv/room/RoomFace.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/faces/LockBox.h"

namespace Paint {

class FaceSubRoomWhite : public Karv::RoomFace {
 public:
  using Karv::RoomFace::Init;
  using Karv::RoomFace::OnShow;
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;

 private:
  Karv::RoomModel* roomModel = nullptr;
  LockBox fluorescenceBox{*this, NMSubRoomWhite::fluorescenceInputRect, NMSubRoomWhite::fluorescenceInputOpened,
                          NMSubRoomWhite::fluorescenceInputDisplay};
};

}  // namespace Paint
