// The wall shelf above the closet wall's plank: four lock boxes (bucket, palette, brush, stencil) and,
// inside the brush box, a smaller box with a lock of its own. One box stands open at a time, and every
// box is shut again whenever the shelf is shown.
#pragma once

#include <functional>
#include <vector>

#include "karv/room/RoomFace.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/ObjectPaths.h"

class FaceWallShelf : public Karv::RoomFace {
 public:
  using RoomFace::Init;
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;

 private:
  // A box's closed object (its tap region) and its open object, which holds what is inside.
  struct Box {
    const char* closed;
    const char* opened;
  };

  // The closed box opens when its lock is open, else shows the lock's input view. When the lock
  // opens behind its view, the items that were its clue are used up and the box opens after the
  // accept jingle.
  void AddLock(const Box& box, InputViews lock, Flags unlocked, std::vector<Items> clues, std::function<void()> open);
  void Close(const Box& box);
  // Shows the open object in place of the closed one.
  void Reveal(const Box& box);
  // Closes every other box first.
  void Open(const Box& box);
  void CloseShelf();
  void CloseInnerBox();
  void OpenBrushBox();

  Karv::RoomModel* model = nullptr;
  const Box bucket{NMWallShelf::bucketInputRect, NMWallShelf::bucketInputOpened};
  const Box palette{NMWallShelf::paletteInputRect, NMWallShelf::paletteInputOpened};
  const Box brush{NMWallShelf::brushInputRect, NMWallShelf::brushInputOpened};
  const Box inner{NMWallShelf::colorWaterInput2Rect, NMWallShelf::colorWaterInput2Opened};
  const Box stencil{NMWallShelf::stencilInputRect, NMWallShelf::stencilInputOpened};
};
