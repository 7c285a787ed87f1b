// The visible frame of a window over the room (the input view's, the item view's). The web layout's
// controls inside it ("WebUI") remove themselves when it is initialised.
#pragma once

#include "karv/views/View.h"

namespace Karv {

class WindowView : public View {
 public:
  static constexpr const char* WEB_UI = "WebUI";

  void Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) override;
  virtual void Show();
  virtual void Close();
};

}  // namespace Karv
