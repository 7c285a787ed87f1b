#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace Engine {

bool SharedLibrary::Open(const std::vector<const char*>& names) {
  if (handle != nullptr) return true;
  problem.clear();
  for (const char* candidate : names) {
    // Lazily bound, as the libraries linked before main are: binding every function of a stack
    // such as librsvg's up front costs milliseconds for functions that are never called.
    handle = dlopen(candidate, RTLD_LAZY | RTLD_LOCAL);
    if (handle != nullptr) {
      name = candidate;
      return true;
    }
    const char* reason = dlerror();
    if (!problem.empty()) problem += "; ";
    problem += reason != nullptr ? reason : std::string(candidate) + " cannot be loaded";
  }
  return false;
}

void* SharedLibrary::Address(const char* symbol) {
  if (handle == nullptr) {
    problem = "no library is open to look up " + std::string(symbol) + " in";
    return nullptr;
  }
  dlerror();
  void* address = dlsym(handle, symbol);
  if (address == nullptr) problem = name + " has no " + symbol;
  return address;
}

}  // namespace Engine
