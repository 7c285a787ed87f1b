/*
 * Shows and hides a window by switching its whole object on and off, and at initialisation has the
 * web controls below it removed unless the game runs on the web.
 */
#include "karv/views/WindowView.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "karv/services/BehaviourExtension.h"
#include "karv/services/DisplayManager.h"

namespace Karv {

void WindowView::Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) {
  View::Init(roomModel, roomConfiguration);
  if (Object()) DisplayManager::RemoveUnlessOn(DisplayPlatform::Web, Object()->Find(WEB_UI));
}

void WindowView::Show() {
  if (Object()) Object()->SetActive(true);
}

void WindowView::Close() {
  if (Object()) Object()->SetActive(false);
}

ENGINE_REGISTER_COMPONENT(WindowView);

}  // namespace Karv
