// The crayon box's close-up: the open box seen from above, a red crayon in its top slot and two
// empty slots below it until the crayons are put in. A tap on a crayon turns it to its next face;
// the letters on the faces turned up, read slot by slot, are the crayon lock's code once each
// crayon's end mark stands as the green room's picture shows. The box's end ("SideRect") shows those
// marks, which turn with their crayons; a tap on a mark turns its crayon too.
#pragma once

#include "karv/items/ItemIconImage.h"
#include "karv/items/ItemZoom.h"

namespace Engine {
class SceneObject;
}

namespace Paint {

class CrayonPivot;

class ItemZoomCrayonBox : public Karv::ItemZoom {
 public:
  static constexpr int RED_STATES = 2;
  static constexpr int GREEN_STATES = 4;
  static constexpr int BLUE_STATES = 3;
  // A crayon's faces are those of a hexagon: its end mark turns a sixth per face.
  static constexpr float MARK_STEP_DEGREES = 60;
  static constexpr float MARK_EXTENT = 10;

  using ItemZoom::Init;
  // Not the base's: the box has no description of its own, its parts answer the taps.
  void Init(Karv::RoomModel& roomModel) override;
  void OnShow() override;

  void ShowSide();
  void CloseSide();
  // Crayons selected: they go into the empty slots; otherwise the slots are only looked at.
  void CheckCrayon();
  static void UpdateMark(Engine::SceneObject* target, int state);

  CrayonPivot* redPivot = nullptr;
  CrayonPivot* greenPivot = nullptr;
  CrayonPivot* bluePivot = nullptr;
  Engine::SceneObject* redMark = nullptr;
  Engine::SceneObject* greenMark = nullptr;
  Engine::SceneObject* blueMark = nullptr;

 private:
  Karv::RoomModel* roomModel = nullptr;
};

// The crayon box's inventory icon: the crayons show in it once they are put in.
class ItemIconCrayonBox : public Karv::ItemIconImage {
 public:
  static constexpr const char* CRAYON_BOX_PUT = "CrayonBoxPut";

  using ItemIconImage::Init;
  void Init(Karv::RoomModel& roomModel) override;
};

}  // namespace Paint
