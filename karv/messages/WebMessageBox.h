// The web layout of the message box. This build runs on phones, so the web layout removes its
// whole branch of the scene when the room scene initialises it.
#pragma once

#include "karv/messages/MessageBox.h"

namespace Karv {

class WebMessageBox : public MessageBox {
 public:
  static constexpr float MAX_WIDTH = 460;

  void Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) override;
  // Removes the box's parent object (the web layout's frame), or the box's own object at a root.
  void Discard();
};

}  // namespace Karv
