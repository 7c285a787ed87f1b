// The close-ups of the room whose content is still to come: each leads back to the face it is seen
// from (or, for those reached from several, to whichever face was shown before), so that none is a
// dead end. A face that gets its content moves to a file pair of its own and keeps its name.
#pragma once

#include "karv/room/RoomFace.h"
#include "karv/room/RoomView.h"
#include "rooms/paint/content/Enums.h"

namespace Paint {

// A close-up with a back button only.
class BackOnlyFace : public Karv::RoomFace {
 protected:
  explicit BackOnlyFace(Karv::FaceTarget backTo) { back = std::move(backTo); }
};

#define PAINT_BACK_ONLY_FACE(Name, backTo) \
  class Name : public BackOnlyFace {       \
   public:                                 \
    Name() : BackOnlyFace(backTo) {}       \
  }

PAINT_BACK_ONLY_FACE(FaceDeskStencil, Faces::DeskZoom);
PAINT_BACK_ONLY_FACE(FaceDeskSpray, Faces::DeskStencil);

#undef PAINT_BACK_ONLY_FACE

}  // namespace Paint
