/*
 * Registers the two close-ups as engine components, one line for each class.
 */
#include "rooms/paint/faces/CloseUpFaces.h"

#include "engine/core/ComponentRegistry.h"

namespace Paint {

ENGINE_REGISTER_COMPONENT(FaceDeskStencil);
ENGINE_REGISTER_COMPONENT(FaceDeskSpray);

}  // namespace Paint
