// The two panels by the door that carry a fluorescent mark of the fluorescence lock's clue, seen
// close: the colour chart (also reached from the exit wall) and the metal plaque (also reached from
// the shelf). Both darken with the room, and only then does their mark glow.
#pragma once

#include "karv/room/RoomFace.h"

namespace Paint {

class FluorescentPanelFace : public Karv::RoomFace {
 public:
  using Karv::RoomFace::Init;
  using Karv::RoomFace::OnShow;
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;

 private:
  Karv::RoomModel* roomModel = nullptr;
};

class FaceColorPanel : public FluorescentPanelFace {};
class FaceDoorPanel : public FluorescentPanelFace {};

}  // namespace Paint
