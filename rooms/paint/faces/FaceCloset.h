// The closet wall: the wall shelf with its four lock boxes, seen from the room, and the closet, locked
// by the colour-sample lock, which opens onto the water vessel and the paint-tube box.
#pragma once

#include "engine/tween/Sequence.h"
#include "karv/room/RoomFace.h"

namespace Paint {

class FaceCloset : public Karv::RoomFace {
 public:
  static constexpr float OPEN_SECONDS = 0.5f;

  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;
  // The closet swings open (input frozen, "OpenBox") and, 0.5 s later, the opened closet is shown and
  // input resumes. The colour-sample lock's face plays it too, after its own accept.
  Engine::SequencePtr OpenCloset();

 private:
  Karv::RoomModel* model = nullptr;
};

}  // namespace Paint
