// Operations a scene file may name ("TitleController.NewClick" in a button's on-click), registered per
// component class. Classes register their actions with ENGINE_REGISTER_ACTION(Type, Method) next to
// ENGINE_REGISTER_COMPONENT, or by calling Register. As with components, an action belongs to the
// first registration of its class and name: a second one is refused and named with the first
// (Registration::RefuseDuplicate), and a deliberate stand-in is put in place with Replace.
#pragma once

#include <functional>
#include <source_location>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Registration.h"

namespace Engine {

class Actions {
 public:
  struct Entry {
    std::function<bool(const Component&)> matches;  // a component of the class (or derived from it)
    std::function<void(Component&)> call;
  };

  template <class T>
  static bool Register(const std::string& className, const std::string& action, void (T::*method)(),
                       std::source_location where = std::source_location::current()) {
    return Register(className, action, EntryOf(method),
                    RegistrationSite::At(::Engine::TypeName<T>() + "::" + action, where));
  }
  // Answers whether "className.action" now calls this entry (false: refused).
  static bool Register(const std::string& className, const std::string& action, Entry entry,
                       const RegistrationSite& site, bool atStart = false);
  template <class T>
  static void Replace(const std::string& className, const std::string& action, void (T::*method)(),
                      std::source_location where = std::source_location::current()) {
    Replace(className, action, EntryOf(method), RegistrationSite::At(::Engine::TypeName<T>() + "::" + action, where));
  }
  static void Replace(const std::string& className, const std::string& action, Entry entry,
                      const RegistrationSite& site);
  // nullptr with `error` set when the class has no actions or not this one.
  static const Entry* Find(const std::string& className, const std::string& action, std::string& error);

  template <class T>
  static Entry EntryOf(void (T::*method)()) {
    return Entry{[](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
                 [method](Component& c) { (static_cast<T&>(c).*method)(); }};
  }
};

namespace detail {
struct ActionRegistrar {
  template <class T>
  ActionRegistrar(const char* className, const char* action, void (T::*method)(),
                  std::source_location where = std::source_location::current()) {
    Actions::Register(className, action, Actions::EntryOf(method),
                      RegistrationSite::At(::Engine::TypeName<T>() + "::" + action, where), true);
  }
};
}  // namespace detail

}  // namespace Engine

#define ENGINE_REGISTER_ACTION(Type, Method) \
  static ::Engine::detail::ActionRegistrar engineAction_##Type##_##Method(#Type, #Method, &Type::Method)
