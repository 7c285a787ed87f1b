/*
 * Opens a shared library at most once, on first use, and keeps the first failure as a message.
 */
#include "engine/core/OnDemandLibrary.h"

#include <utility>

namespace Engine {

OnDemandLibrary::OnDemandLibrary(const char* title, std::vector<const char*> sonames)
    : title(title), sonames(std::move(sonames)) {}

bool OnDemandLibrary::Load() {
  std::call_once(once, [this] {
    loaded = library.Open(sonames);
    if (!loaded) problem = title + " cannot be loaded (" + library.Problem() + ")";
  });
  return loaded;
}

void OnDemandLibrary::Record(const char* symbol) {
  std::lock_guard<std::mutex> lock(recording);
  // The first problem stays, so later missing symbols do not overwrite it.
  if (problem.empty()) problem = title + " lacks " + symbol + " (" + library.Name() + ")";
}

}  // namespace Engine
