// The wall shelf above the closet wall's plank: four lock boxes (bucket, palette, brush, stencil) and,
// inside the brush box, a smaller box with a lock of its own. A box stands open once its lock is open,
// whenever the shelf is shown.
#pragma once

#include "karv/room/RoomFace.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/faces/LockBox.h"

namespace Paint {

class FaceWallShelf : public Karv::RoomFace {
 public:
  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;

 private:
  using Paths = NMWallShelf;

  void RestoreInnerBox();
  // The inner box shut; its front takes taps only once the key lying before it is gone.
  void CloseInnerBox();
  void OpenBrushBox();

  Karv::RoomModel* model = nullptr;
  LockBox bucket{*this, Paths::bucketInputRect, Paths::bucketInputOpened, Paths::bucketInputDisplay};
  LockBox palette{*this, Paths::paletteInputRect, Paths::paletteInputOpened, Paths::paletteInputDisplay};
  LockBox brush{*this, Paths::brushInputRect, Paths::brushInputOpened, Paths::brushInputDisplay};
  LockBox inner{*this, Paths::colorWaterInput2Rect, Paths::colorWaterInput2Opened, Paths::colorWaterInput2Display};
  LockBox stencil{*this, Paths::stencilInputRect, Paths::stencilInputOpened, Paths::stencilInputDisplay};
};

}  // namespace Paint
