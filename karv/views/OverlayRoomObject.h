// An object lying over the room's faces that a face shows or hides, found through the room view
// (RoomView::GetOverlay).
#pragma once

#include "karv/views/RoomClip.h"

namespace Karv {

class OverlayRoomObject : public RoomClip {
 public:
  void Show();
  void Hide();
};

}  // namespace Karv
