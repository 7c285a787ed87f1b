/*
 * Passes set-up and showing on to the tablet gadget, if the scene has one, and lends out the line
 * modes of the pen hint sheet. InRoom finds the face from outside and may return null, which
 * callers must check before GetLineMode.
 */
#include "rooms/paint/faces/FaceTablet.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "karv/room/RoomView.h"
#include "karv/scenes/MainController.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/gadgets/TabletDisplay.h"

namespace Paint {

void FaceTablet::Init(Karv::RoomModel& roomModel) {
  back = Faces::SubRoomLightBlue;
  highFPS = true;
  tabletDisplay = Find<TabletDisplay>(NMTablet::display);
  if (tabletDisplay) tabletDisplay->Init(roomModel);
}

void FaceTablet::OnShow() {
  RoomFace::OnShow();
  if (tabletDisplay) tabletDisplay->OnShow();
}

const TabletPenHintCanvas::LineMode& FaceTablet::GetLineMode(int mode) {
  // The lock's buttons may ask before this face is first shown: the sheet's colours are the
  // scene's from the start.
  static const TabletPenHintCanvas::LineMode none{};
  // Looked up at each call instead of being stored by Init, so the answer does not depend on Init
  // having run.
  Engine::SceneObject* canvas = FindObject(NMTablet::tabletPenHintCanvas);
  auto* pen = canvas ? canvas->GetComponent<TabletPenHintCanvas>() : nullptr;
  // A reference is returned, so the fallback has to be static: a local one would be gone when the
  // caller read it.
  return pen ? pen->GetLineMode(mode) : none;
}

FaceTablet* FaceTablet::InRoom() {
  Karv::RoomView* view = Karv::MainController::roomView();
  return view ? view->GetFace<FaceTablet>() : nullptr;
}

ENGINE_REGISTER_COMPONENT(FaceTablet);

}  // namespace Paint
