/*
 * Shows or hides the component's scene object by switching its active state, if it has one.
 */
#include "karv/views/OverlayRoomObject.h"

#include "engine/core/ComponentRegistry.h"

namespace Karv {

void OverlayRoomObject::Show() {
  if (Object()) Object()->SetActive(true);
}

void OverlayRoomObject::Hide() {
  if (Object()) Object()->SetActive(false);
}

ENGINE_REGISTER_COMPONENT(OverlayRoomObject);

}  // namespace Karv
