// The small white room behind the unpainted door: the palette on the floor, the fluorescence lock box
// holding the blue paint, a hint picture, and, while the room light is off, two fluorescent marks.
#pragma once

#include "karv/room/RoomFace.h"

class FaceSubRoomWhite : public Karv::RoomFace {
 public:
  using Karv::RoomFace::Init;
  using Karv::RoomFace::OnShow;
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;

 private:
  void CloseBox();
  void OpenBox();

  Karv::RoomModel* roomModel = nullptr;
};
