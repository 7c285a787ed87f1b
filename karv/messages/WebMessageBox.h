// The web layout of the message box: a caption in a frame that fits the message's width (at most
// MAX_WIDTH, past which it wraps), fades in and out, and stands high or low over the room: low while
// the room is shown with its up button (leaving the button room), high otherwise. On the phone its
// initialisation removes its whole branch of the scene (the frame), and nothing else.
#pragma once

#include "engine/core/Fields.h"
#include "karv/messages/MessageBox.h"

namespace Karv {

class WebMessageBox : public MessageBox {
 public:
  static constexpr float MAX_WIDTH = 460;
  static constexpr float UPPER_Y = -10, LOWER_Y = -80;
  static constexpr float MOVE_SECONDS = 0.25f;

  // On the web: the common initialisation, and the position follows the open close-up, the open
  // lock, the face and the up button's visibility.
  void Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) override;
  void Show(const std::string& message) override;
  void Close() override;
  void UpdatePosition() override;
  void DescribeFields(Engine::Fields& fields) override;

  bool IsUp() const { return upPosition; }
  // Removes the box's parent object (the web layout's frame), or the box's own object at a root.
  void Discard();

 private:
  Engine::SceneObject* Frame() const;
  // The frame's width to the message's own (with its margins), wrapping past MAX_WIDTH.
  void FitWidth(Engine::Text& shown);

  Engine::ObjectRef frame;  // the faded part (UIEffect); the box's parent when not set
  float padding = 24;       // the frame's margin around the text, each side
  bool upPosition = true;
  bool shownOnce = false;
  RoomModel* model = nullptr;
};

}  // namespace Karv
