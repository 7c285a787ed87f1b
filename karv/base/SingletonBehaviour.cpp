/*
 * Non-template helpers of the singleton base, which turn a component's type information into a
 * readable name for the log.
 */
#include "karv/base/SingletonBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace Karv::detail {

std::string TypeName(const std::type_info& type) { return Engine::TypeName(type); }

void LogNotAttached(const std::type_info& type) {
  Engine::Log::Error(TypeName(type) + " is not attached to any gameobjects");
}

}  // namespace Karv::detail
