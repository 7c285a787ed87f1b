// The phone layout of the hint window: the scroll view's handle is seen only while the player
// presses on the text.
#pragma once

#include "karv/hints/Hint.h"

namespace Karv {

class MobHint : public Hint {
 public:
  static constexpr const char* SCROLL_BAR_PATH = "ScrollbarVertical/SlidingArea/Handle";

  void Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) override;
  void Show() override;
  void OnPointerDown() override;
  void OnPointerUp() override;

  Engine::SceneObject* ScrollBar() const { return scrollBar; }

 private:
  void ShowHandle(bool shown);
  Engine::SceneObject* scrollBar = nullptr;
};

}  // namespace Karv
