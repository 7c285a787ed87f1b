// The room on screen: shows the face named by the model's `currentFace`, one at a time, with the
// navigation buttons that face declares, and remembers the face shown before (a close-up's back
// returns there). It also ends the game when the player walks out (Escape).
#pragma once

#include <functional>
#include <string>

#include "karv/base/KarvName.h"
#include "karv/views/PickView.h"

namespace Engine {
class SceneObject;
}

namespace Karv {

class RoomFace;
class OverlayRoomObject;

// A back target meaning: the face shown before this one.
KARV_NAMED_ENUM(PrimitiveFaces, PreviousFace)

enum class BackButtonPosition { Left = 0, Center = 1, Right = 2 };

class RoomView : public PickView {
 public:
  using PrimitiveFaces = Karv::PrimitiveFaces;
  static constexpr const char* ROOM_WEB_UI = "RoomWebUI";

  // Records the faces, removes the web layout's "RoomWebUI" beside it, wires the four buttons and
  // shows the current face at once.
  void Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) override;

  RoomFace* GetCurrentFace() const;
  // The first face, in child order, of class T; nullptr if none.
  template <class T>
  T* GetFace() const {
    if (!Object()) return nullptr;
    for (const auto& child : Object()->Children())
      if (auto* face = dynamic_cast<T*>(FaceOf(*child))) return face;
    return nullptr;
  }

  // Each button shows exactly when the current face leads that way; then the model learns whether
  // the up button is visible.
  void ShowButtons();
  void HideButtons();
  void SetRightButtonVisible(bool visible);
  void SetBackButtonPosition(BackButtonPosition position);
  // The overlay at `path` below the room view; nullptr (logged) when missing.
  OverlayRoomObject* GetOverlay(const std::string& path) const;
  bool IsUpButtonVisible() const;
  const std::string& PreviousFace() const { return previousFace; }

  void OnShow(const std::string& faceName) override;
  void OnClose(const std::string& unitName) override;

  // Ends the game: stops every tween, erases the stored room, records the completion, freezes
  // input and raises the model's Escaped, on which the scene flow reports the escape and leaves.
  void Escape(RoomModel& roomModel);

  Engine::SceneObject* leftButton = nullptr;
  Engine::SceneObject* rightButton = nullptr;
  Engine::SceneObject* backButton = nullptr;
  Engine::SceneObject* upButton = nullptr;

 private:
  static RoomFace* FaceOf(const Engine::SceneObject& unit);
  Engine::SceneObject* FindButton(const std::string& name) const;
  void Connect(Engine::SceneObject* button, std::function<std::string(RoomFace&)> target);
  void Navigate(const std::string& target);

  RoomModel* roomModel = nullptr;
  std::string previousFace;
};

}  // namespace Karv
