// The picture part inside an inventory icon, a clip of its own. The room's icons with behaviour of
// their own (a crayon box that shows how many crayons are left, say) derive from it and follow the
// room through the two hooks, which the icon calls while it is visible.
#pragma once

#include "karv/views/RoomClip.h"

namespace Karv {

class ItemIconImage : public RoomClip {
 public:
  using RoomClip::Init;

  // The item's count changed while its icon is visible.
  virtual void UpdateIcon(RoomModel& roomModel);
  // The item's count went down (one was used) while its icon stays visible.
  virtual void OnUsed();
};

}  // namespace Karv
