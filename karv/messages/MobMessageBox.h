// The phone layout of the message box: Japanese captions are re-broken so that no line of the box
// begins with a comma or full stop.
#pragma once

#include "karv/messages/MessageBox.h"

namespace Karv {

class MobMessageBox : public MessageBox {
 public:
  // On the web the caption and its band remove themselves: the web box shows the messages.
  void Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) override;
  void Show(const std::string& message) override;
};

}  // namespace Karv
