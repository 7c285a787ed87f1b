// The spray can seen close: it hangs in a bracket over the desk, its band held by one screw. The
// screwdriver undoes it and the can is taken; the screwdriver is used up once the exit sign has been
// unscrewed too.
#pragma once

#include "karv/room/RoomFace.h"

namespace Paint {

class FaceDeskSpray : public Karv::RoomFace {
 public:
  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;

 private:
  void TapScrew();

  Karv::RoomModel* roomModel = nullptr;
};

}  // namespace Paint
