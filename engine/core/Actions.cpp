/*
 * Keeps actions in a two-level map, class name then action name, so Find can tell an unknown class
 * from an unknown action.
 */
#include "engine/core/Actions.h"

#include <map>

namespace Engine {

namespace {
// Built on the first call, so registrars running during static initialisation may come in any
// order.
std::map<std::string, std::map<std::string, Actions::Entry>>& Registry() {
  static std::map<std::string, std::map<std::string, Actions::Entry>> registry;
  return registry;
}
}  // namespace

void Actions::Register(const std::string& className, const std::string& action, Entry entry) {
  // A repeated name replaces the earlier entry.
  Registry()[className][action] = std::move(entry);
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
  return &it->second;
}

}  // namespace Engine
