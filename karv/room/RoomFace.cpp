/*
 * Registers RoomFace as an engine component; its members are defined inline.
 */
#include "karv/room/RoomFace.h"

#include "engine/core/ComponentRegistry.h"

namespace Karv {

ENGINE_REGISTER_COMPONENT(RoomFace);

}  // namespace Karv
