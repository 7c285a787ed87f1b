// The exit door, the room's first face and the centre of its puzzle chain. Each coat of paint changes
// what lies behind the door (one of the sub-rooms); the face also owns the room light and its
// darkness overlay, the pictogram sprayed through a stencil, and the final opening through which the
// player walks out.
#pragma once

#include <optional>

#include "karv/room/RoomFace.h"
#include "rooms/paint/content/Enums.h"

namespace Engine {
class Component;
class Image;
}  // namespace Engine

namespace Karv {
class RoomView;
}

namespace Paint {

class PaintFade;

class FaceDoor : public Karv::RoomFace {
 public:
  static constexpr float PAINT_SECONDS = 0.5f;
  static constexpr float OPEN_SECONDS = 0.5f;
  static constexpr float SPRAY_SECONDS = 0.5f;
  static constexpr float SPRAY_PAUSE_SECONDS = 0.75f;
  static constexpr float EXIT_BLUR_SECONDS = 1.0f;
  static constexpr float ESCAPE_MESSAGE_SECONDS = 0.5f;
  static constexpr float ESCAPE_WALK_SECONDS = 1.0f;

  using Karv::RoomFace::Init;
  using Karv::RoomFace::OnShow;
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;
  void UpdateLanguage() override;

  // Whether the room light is on: true when the face is made; not kept in a saved game.
  bool isLightOn() const { return lightOn; }
  void ToggleLight();

  // The door face of the room view that shows `face` (or of the room scene), nullptr when there is
  // none. Faces with a darkness overlay read the light through it.
  static FaceDoor* Of(const Engine::Component& face);
  // The light as `face` sees it: on when there is no door face to ask.
  static bool IsLightOnFor(const Engine::Component& face);

 private:
  // A coat the door can be given when `item` is selected: `once` coats go on only while `flag` is
  // unset, the others whenever the door shows another colour. A full pot `usedUp` is exchanged for
  // its `half` pot; `needsLight` coats are refused in the dark.
  struct Coat {
    Items item;
    PaintFade* fade;
    Flags flag;
    int state;
    bool once;
    bool usedUp;
    std::optional<Items> half;
    bool needsLight;
  };

  void OnDoorClick();
  void OnSwitchClick();
  void OnStencilClick();
  bool TryCoat(const Coat& coat);
  void UpdatePaintFade();
  void CloseDoor();
  void UpdateButtons();
  void OpenDoor();
  void MoveSubRoom();
  void PaintDoor(PaintFade* paintFade, Flags flag, int doorPaintState, std::optional<Items> item);
  bool IsDoorPaintState(int state) const;
  // The exit sign held against the door: it left the inventory for the door and waits for the spray.
  // Kept in the saved game as the sign used up before the pictogram is painted.
  bool PictogramStencilHeld() const;
  bool CheckPictogramStencil();
  void SprayPictogram();
  void OpenIntoSubRoom();
  void EscapeThroughDoor();
  Karv::RoomView* RoomViewOf() const;

  Karv::RoomModel* roomModel = nullptr;
  PaintFade* doorPaintRedFade = nullptr;
  PaintFade* doorPaintLightBlueFade = nullptr;
  PaintFade* doorPaintOrangeFade = nullptr;
  PaintFade* doorPaintBlueFade = nullptr;
  PaintFade* doorPaintYellowFade = nullptr;
  PaintFade* doorPaintGreenFade = nullptr;
  PaintFade* pictogramSprayFade = nullptr;
  Engine::Image* exitBlur = nullptr;
  bool lightOn = true;
};

}  // namespace Paint
