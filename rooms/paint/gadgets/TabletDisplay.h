// The tablet's screen and its bar of undo and redo. The screen shows the circles of the history
// lock's clue until that lock opens, then the sheet the tablet pen draws on; the bar acts on the one
// in use and greys out whatever it cannot do.
#pragma once

#include <functional>

#include "karv/views/RoomClip.h"
#include "rooms/paint/gadgets/TabletCanvas.h"

namespace Engine {
class Button;
class Image;
}  // namespace Engine

namespace Paint {

class TabletButton : public Engine::Component {
 public:
  static constexpr float DISABLED_ALPHA = 0.5f;

  void Awake() override;
  void SetInteractable(bool interactable);
  void SetAlpha(float alpha);
  void AddOnClick(std::function<void()> action);

  Engine::Button* button = nullptr;
  Engine::Image* arrow = nullptr;
};

class TabletDisplay : public Karv::RoomClip {
 public:
  using RoomClip::Init;
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;
  void UpdateBar();
  const TabletPenHintCanvas::LineMode& GetLineMode(int mode);

  IPaintCanvas* targetCanvas = nullptr;
  HistoryHintCanvas* historyHintCanvas = nullptr;
  TabletPenHintCanvas* tabletPenHintCanvas = nullptr;
  TabletButton* undoButton = nullptr;
  TabletButton* redoButton = nullptr;
  Karv::RoomModel* roomModel = nullptr;

 private:
  // A tap with the pen held: it draws its line by itself, the stage frozen meanwhile.
  void UsePen();
  // Whether the pen is held; if so the sheet takes the line mode of the pen's lamp.
  bool TakePenMode();
};

}  // namespace Paint
