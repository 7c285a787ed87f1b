#include "rooms/paint/faces/CloseUpFaces.h"

#include "engine/core/ComponentRegistry.h"

namespace Paint {

ENGINE_REGISTER_COMPONENT(FaceSubRoomGreen);
ENGINE_REGISTER_COMPONENT(FaceWallPictogram);

}  // namespace Paint
