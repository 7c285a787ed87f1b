#include "karv/messages/WebMessageBox.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

namespace Karv {

void WebMessageBox::Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) {
  (void)roomModel;
  (void)roomConfiguration;
  Discard();
}

void WebMessageBox::Discard() {
  Engine::SceneObject* branch = Object()->Parent() ? Object()->Parent() : Object();
  branch->SetActive(false);
  branch->Destroy();
}

ENGINE_REGISTER_COMPONENT(WebMessageBox);

}  // namespace Karv
