#include "engine/core/Reset.h"

#include <algorithm>

namespace Engine {

namespace {

struct Entry {
  ResetStage stage;
  const char* name;
  void (*reset)();
};

// Filled from static initialisers in other files, so it must exist before the first of them runs.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

std::vector<Entry> Ordered() {
  std::vector<Entry> ordered = Entries();
  std::stable_sort(ordered.begin(), ordered.end(), [](const Entry& a, const Entry& b) { return a.stage < b.stage; });
  return ordered;
}

}  // namespace

ResetRegistration::ResetRegistration(ResetStage stage, const char* name, void (*reset)()) {
  if (reset) Entries().push_back({stage, name, reset});
}

void ResetAll() {
  for (const Entry& e : Ordered()) e.reset();
}

std::vector<std::string> ResetOrder() {
  std::vector<std::string> names;
  for (const Entry& e : Ordered()) names.emplace_back(e.name);
  return names;
}

}  // namespace Engine
