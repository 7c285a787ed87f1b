/*
 * Adds a press-controlled scroll handle to the shared window: the base class forwards the scroll
 * view's presses here, and ShowHandle does nothing if the handle was not found.
 */
#include "karv/hints/MobHint.h"
#include "karv/services/DisplayManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollView.h"

namespace Karv {

void MobHint::Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) {
  // The web has its own window (WebHint).
  if (DisplayManager::RemoveUnlessOn(DisplayPlatform::Mob, Object())) return;
  // Has to run first, since it finds the scroll view in which the handle is looked up.
  Hint::Init(roomModel, roomConfiguration);
  if (!ScrollRect()) return;
  scrollBar = ScrollRect()->Object()->Find(SCROLL_BAR_PATH);
  if (!scrollBar) Engine::Log::Error(ScrollRect()->Object()->Path() + "/" + SCROLL_BAR_PATH + " is not found.");
}

void MobHint::Show() {
  Hint::Show();
  ShowHandle(false);
}

void MobHint::OnPointerDown() { ShowHandle(true); }
void MobHint::OnPointerUp() { ShowHandle(false); }

void MobHint::ShowHandle(bool shown) {
  if (scrollBar) scrollBar->SetActive(shown);
}

ENGINE_REGISTER_COMPONENT(MobHint);

}  // namespace Karv
