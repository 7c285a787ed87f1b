/*
 * Creates components by class name from a map of factories that registrars fill.
 */
#include "engine/core/ComponentRegistry.h"

#include <map>

namespace Engine {

namespace {
// Built on first use, since registrars in other files may run before this file's own statics.
std::map<std::string, ComponentRegistry::Factory>& Factories() {
  static std::map<std::string, ComponentRegistry::Factory> factories;
  return factories;
}
}  // namespace

void ComponentRegistry::Register(const std::string& className, Factory factory) { Factories()[className] = std::move(factory); }
bool ComponentRegistry::Has(const std::string& className) { return Factories().count(className) != 0; }

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& className) {
  auto it = Factories().find(className);
  if (it == Factories().end()) return nullptr;
  return it->second();
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  // The map is ordered, so the names come out sorted.
  for (const auto& [name, f] : Factories()) out.push_back(name);
  return out;
}

}  // namespace Engine
