/*
 * Keeps one table from class name to factory and registration site, which the static methods here
 * read and change. Create looks a name up and runs its factory, and Names lists the keys in the
 * map's sorted order.
 */
#include "engine/core/ComponentRegistry.h"

#include <map>

namespace Engine {

namespace {
struct Entry {
  ComponentRegistry::Factory factory;
  RegistrationSite site;
};
// Built on the first call, so registrars that run while the program starts find the table ready
// whichever source file is initialized first.
std::map<std::string, Entry>& Entries() {
  static std::map<std::string, Entry> entries;
  return entries;
}
}  // namespace

bool ComponentRegistry::Register(const std::string& className, Factory factory, const RegistrationSite& site,
                                 bool atStart) {
  auto [it, added] = Entries().try_emplace(className, Entry{std::move(factory), site});
  // try_emplace leaves an existing entry alone, so when nothing was added `it` is the earlier
  // registration.
  if (added || it->second.site == site) return true;
  Registration::RefuseDuplicate("component", className, it->second.site, site, atStart);
  return false;
}

void ComponentRegistry::Replace(const std::string& className, Factory factory, const RegistrationSite& site) {
  Entries().insert_or_assign(className, Entry{std::move(factory), site});
}

bool ComponentRegistry::Has(const std::string& className) { return Entries().count(className) != 0; }

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& className) {
  auto it = Entries().find(className);
  if (it == Entries().end()) return nullptr;
  return it->second.factory();
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (const auto& [name, entry] : Entries()) out.push_back(name);
  return out;
}

}  // namespace Engine
