#include "engine/core/Registration.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace Engine {

namespace {
// Paths as the compiler saw them are absolute; within the source tree the tree's own part says enough.
std::string ShortPath(const char* file) {
  std::string path = file ? file : "";
#ifdef PROJECT_SOURCE_TREE
  const std::string tree = std::string(PROJECT_SOURCE_TREE) + "/";
  if (path.starts_with(tree)) path.erase(0, tree.size());
#endif
  return path;
}
}  // namespace

RegistrationSite RegistrationSite::At(std::string what, std::source_location where) {
  return {std::move(what), ShortPath(where.file_name()), static_cast<unsigned>(where.line())};
}

std::string RegistrationSite::Describe() const {
  std::string place = file.empty() ? "" : file + ":" + std::to_string(line);
  if (what.empty()) return place.empty() ? "an unknown place" : place;
  return place.empty() ? what : what + " (" + place + ")";
}

void Registration::RefuseDuplicate(std::string_view kind, const std::string& name, const RegistrationSite& kept,
                                   const RegistrationSite& refused, bool atStart) {
  const std::string both =
      std::string(kind) + "s are registered as \"" + name + "\": " + kept.Describe() + " and " + refused.Describe();
  if (!atStart) {
    Log::Error("Two " + both + "; the first is kept.");
    return;
  }
  // Before main nothing may be relied on but the C library: the log's stream may not be set up yet.
  std::fprintf(stderr, "[error] Cannot start: two %s; give one of them another name.\n", both.c_str());
  std::fflush(stderr);
  std::_Exit(DUPLICATE_AT_START_STATUS);
}

}  // namespace Engine
