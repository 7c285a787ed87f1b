/*
 * Builds the alpha gradients that materials hand back, and keeps the materials themselves in a map
 * by name. Register keeps the first holder of a name, while Replace overwrites it; both store
 * where the registration was made, so that a later clash can name both places.
 */
#include "engine/render/Materials.h"

#include "engine/core/Log.h"

namespace Engine {

AlphaMask AlphaMask::Linear(double x0, double y0, double x1, double y1) {
  AlphaMask mask;
  mask.shape = Shape::Linear;
  mask.x0 = x0, mask.y0 = y0, mask.x1 = x1, mask.y1 = y1;
  return mask;
}

AlphaMask AlphaMask::Radial(double x0, double y0, double r0, double x1, double y1, double r1) {
  AlphaMask mask = Linear(x0, y0, x1, y1);
  mask.shape = Shape::Radial;
  mask.r0 = r0, mask.r1 = r1;
  return mask;
}

AlphaMask& AlphaMask::AddStop(double offset, double alpha) {
  stops.push_back({offset, alpha});
  return *this;
}

bool MaterialRegistry::Register(const std::string& name, MaterialFunction function, std::source_location where) {
  const RegistrationSite site = RegistrationSite::At("", where);
  if (!function) {
    Log::Error("The material \"" + name + "\" registered at " + site.Describe() +
               " has no drawing function; it is refused.");
    return false;
  }
  // try_emplace leaves an existing entry untouched, so `it` then leads to the first registration
  // and its site.
  auto [it, added] = materials.try_emplace(name, Entry{std::move(function), site});
  if (added) return true;
  Registration::RefuseDuplicate("material", name, it->second.site, site, false);
  return false;
}

void MaterialRegistry::Replace(const std::string& name, MaterialFunction function, std::source_location where) {
  if (!function) {
    Remove(name);
    return;
  }
  materials.insert_or_assign(name, Entry{std::move(function), RegistrationSite::At("", where)});
}

void MaterialRegistry::Remove(const std::string& name) { materials.erase(name); }

// The pointer leads into the map: adding other names leaves it valid, removing this one does not.
const MaterialFunction* MaterialRegistry::Find(const std::string& name) const {
  if (name.empty()) return nullptr;
  auto it = materials.find(name);
  return it == materials.end() ? nullptr : &it->second.function;
}

// The names come out sorted, as the map orders them.
std::vector<std::string> MaterialRegistry::Names() const {
  std::vector<std::string> out;
  for (const auto& [name, entry] : materials) out.push_back(name);
  return out;
}

}  // namespace Engine
