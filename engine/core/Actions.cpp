/*
 * Maps a class name and an action name to the entry that checks and calls a component's method.
 * Register keeps the first entry for a pair, Replace overwrites it, and Find answers a pointer
 * into the map or explains what is missing.
 */
#include "engine/core/Actions.h"

#include <map>

namespace Engine {

namespace {
struct Registered {
  Actions::Entry entry;
  RegistrationSite site;
};
// Built on first use, because registrars are static objects and may run before this file's own
// statics are ready.
std::map<std::string, std::map<std::string, Registered>>& Registry() {
  static std::map<std::string, std::map<std::string, Registered>> registry;
  return registry;
}
}  // namespace

bool Actions::Register(const std::string& className, const std::string& action, Entry entry,
                       const RegistrationSite& site, bool atStart) {
  auto [it, added] = Registry()[className].try_emplace(action, Registered{std::move(entry), site});
  // The same site registering again is accepted, and the entry already stored stays.
  if (added || it->second.site == site) return true;
  Registration::RefuseDuplicate("action", className + "." + action, it->second.site, site, atStart);
  return false;
}

void Actions::Replace(const std::string& className, const std::string& action, Entry entry,
                      const RegistrationSite& site) {
  Registry()[className].insert_or_assign(action, Registered{std::move(entry), site});
}

const Actions::Entry* Actions::Find(const std::string& className, const std::string& action, std::string& error) {
  auto cls = Registry().find(className);
  if (cls == Registry().end()) {
    error = "unknown action class " + className + " (in \"" + className + "." + action + "\")";
    return nullptr;
  }
  auto it = cls->second.find(action);
  if (it == cls->second.end()) {
    error = className + " has no action " + action;
    return nullptr;
  }
  return &it->second.entry;
}

}  // namespace Engine
