/*
 * Keeps the effects in a map by name, where registering an empty function removes the name.
 */
#include "engine/render/Materials.h"

namespace Engine {

void MaterialRegistry::Register(const std::string& name, MaterialFunction function) {
  if (function) materials[name] = std::move(function);
  else materials.erase(name);
}

void MaterialRegistry::Remove(const std::string& name) { materials.erase(name); }

const MaterialFunction* MaterialRegistry::Find(const std::string& name) const {
  if (name.empty()) return nullptr;
  auto it = materials.find(name);
  // The pointer leads into the map: it lasts until that name is removed, and registering the name
  // again replaces the function behind it.
  return it == materials.end() ? nullptr : &it->second;
}

std::vector<std::string> MaterialRegistry::Names() const {
  std::vector<std::string> out;
  for (const auto& [name, function] : materials) out.push_back(name);
  return out;
}

}  // namespace Engine
