/*
 * Takes the flag from the object's name, so renaming the object relinks the picture.
 */
#include "karv/hints/HintPicture.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

namespace Karv {

const std::string& HintPicture::hintFlag() const { return Object()->Name(); }

ENGINE_REGISTER_COMPONENT(HintPicture);

}  // namespace Karv
