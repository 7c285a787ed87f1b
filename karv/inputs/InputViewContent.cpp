/*
 * Sets highFPS before the base initialisation, so RoomClip::Init already finds it on.
 */
#include "karv/inputs/InputViewContent.h"

#include "engine/core/ComponentRegistry.h"

namespace Karv {

void InputViewContent::Init(RoomModel& roomModel) {
  highFPS = true;
  RoomClip::Init(roomModel);
}

ENGINE_REGISTER_COMPONENT(InputViewContent);

}  // namespace Karv
