#include "rooms/paint/faces/CloseUpFaces.h"

#include "engine/core/ComponentRegistry.h"

namespace Paint {

ENGINE_REGISTER_COMPONENT(FaceDeskStencil);
ENGINE_REGISTER_COMPONENT(FaceDeskSpray);
ENGINE_REGISTER_COMPONENT(FaceSubRoomLightBlue);
ENGINE_REGISTER_COMPONENT(FaceSubRoomOrange);
ENGINE_REGISTER_COMPONENT(FaceSubRoomYellow);
ENGINE_REGISTER_COMPONENT(FaceSubRoomGreen);
ENGINE_REGISTER_COMPONENT(FaceSubRoomBlue);
ENGINE_REGISTER_COMPONENT(FaceBoxShelf);
ENGINE_REGISTER_COMPONENT(FaceLightSwitch);
ENGINE_REGISTER_COMPONENT(FaceWallPictogram);
ENGINE_REGISTER_COMPONENT(FaceColorPanel);
ENGINE_REGISTER_COMPONENT(FaceDoorPanel);

}  // namespace Paint
