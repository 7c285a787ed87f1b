#include "karv/base/SingletonBehaviour.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Log.h"

namespace Karv::detail {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  return name;
}

void LogNotAttached(const std::type_info& type) {
  Engine::Log::Error(TypeName(type) + " is not attached to any gameobjects");
}

}  // namespace Karv::detail
