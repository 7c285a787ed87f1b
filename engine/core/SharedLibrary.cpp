#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

namespace Engine {

bool SharedLibrary::Open(std::initializer_list<const char*> names) {
  if (handle != nullptr) return true;
  problem.clear();
  for (const char* candidate : names) {
    handle = dlopen(candidate, RTLD_NOW | RTLD_LOCAL);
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
