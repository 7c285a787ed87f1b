// The desk wall: the desk with its drawers, the air conditioner above it with the remote in its
// holder, the spray can screwed to the desk and the sheet of stencil paper. Switching the air
// conditioner on blows the brush hint card off its top onto the desk. The paper shows what the stencil
// stand has sprayed on it.
#pragma once

#include "engine/tween/Sequence.h"
#include "karv/room/RoomFace.h"
#include "rooms/paint/gadgets/StencilPaper.h"

namespace Paint {

class FaceDesk : public Karv::RoomFace {
 public:
  static constexpr float START_PAUSE_SECONDS = 0.5f;
  static constexpr float BLOW_PAUSE_SECONDS = 0.2f;
  static constexpr float FALL_SECONDS = 1.5f;
  static constexpr float FALL_SWAY = 20;
  static constexpr int FALL_SWAYS = 5;

  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;
  // The air conditioner starts and the card falls onto the desk. The remote's gadget calls it right
  // after switching the power on (whose binding has already shown the running unit and the card) and
  // appends it to its own frozen sequence.
  Engine::SequencePtr PlayAirConditionerOn();

 private:
  Karv::RoomModel* model = nullptr;
  Engine::SceneObject* brushHintFallingPivot = nullptr;
  Engine::SceneObject* brushHintFalling = nullptr;
  Engine::SceneObject* brushHintFallingTarget = nullptr;
  StencilPaper* stencilPaper = nullptr;
};

}  // namespace Paint
