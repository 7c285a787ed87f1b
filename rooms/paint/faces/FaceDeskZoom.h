// The desk seen close: the brush stand, the stencil paper and the spray corner, the brush hint card
// once the air conditioner has blown it down, and two drawers. The left drawer is shut by the first
// coloured-water lock and holds the paint tube; the right one opens with the washed drawer key and
// holds the stencil. An unlocked drawer stands open whenever the face is shown, as it was left. The
// paper on the stencil stand shows what has been sprayed on it.
#pragma once

#include "karv/room/RoomFace.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/faces/LockBox.h"
#include "rooms/paint/gadgets/StencilPaper.h"

namespace Paint {

class FaceDeskZoom : public Karv::RoomFace {
 public:
  // The key turns, and only then does the drawer slide out.
  static constexpr float UNLOCK_SECONDS = 0.5f;

  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;

 private:
  using Paths = NMDeskZoom;

  void OpenDrawer(const LockBox& drawer);
  void TapRightDrawer();

  Karv::RoomModel* model = nullptr;
  LockBox leftDrawer{*this, Paths::leftDrawerRect, Paths::leftDrawerOpened, Paths::colorWaterInput1Display};
  // Shut by a key, not by a code: it has no lock front of its own and is never wired to an input view.
  LockBox rightDrawer{*this, Paths::rightDrawerRect, Paths::rightDrawerOpened, nullptr};
  StencilPaper* stencilPaper = nullptr;
};

}  // namespace Paint
