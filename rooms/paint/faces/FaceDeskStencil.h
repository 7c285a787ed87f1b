// The stencil stand on the desk: a sheet of dark paper on a board, the white spray can screwed in its
// bracket beside it. Holding the stencil, a tap on the paper or the can asks how to turn the stencil
// and sprays through it; a tap on the bare paper sprays it all white. The stand keeps what has been
// sprayed (the desk and its close-up copy it when shown): until the stencil has been taken, leaving
// the stand wipes the sheet; after that the first spray sets StencilHintShown and the sheet keeps
// its paint, also over a restart, until the reset label wipes it.
#pragma once

#include "engine/tween/Sequence.h"
#include "karv/room/RoomFace.h"
#include "rooms/paint/gadgets/StencilPaper.h"

namespace Paint {

class FaceDeskStencil : public Karv::RoomFace {
 public:
  using Painted = StencilPaper::Painted;
  // The arrangement of a spray without the stencil.
  static constexpr int SPRAY_ONLY = 4;

  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;
  void OnClose() override;
  void UpdateLanguage() override;

  // Entry i: arrangement i is sprayed (0 to 3 the stencil in that turn, 4 no stencil).
  const Painted& isSprayPainted() const { return painted; }
  // What the stand of the room holding `face` has sprayed (a clean sheet when there is no stand).
  static const Painted& SprayPaintedFor(const Engine::Component& face);

 private:
  void TapPaper();
  void TapSpray();
  void OnSelectArrange(int index);
  void ShowRotationSelect();
  void ClearPaper();
  void UpdateResetLabel();
  // Shows the sheet as `painted` says and keeps it in the room's state.
  void SetPainted(const Painted& value);

  StencilPaper* stencilPaper = nullptr;
  StencilRotationSelect* stencilRotationSelect = nullptr;
  Karv::RoomModel* roomModel = nullptr;
  Painted painted{};
};

}  // namespace Paint
