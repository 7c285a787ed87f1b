// Operations a scene file may name ("TitleController.NewClick" in a button's on-click), registered per
// component class. Classes register their actions with ENGINE_REGISTER_ACTION(Type, Method) next to
// ENGINE_REGISTER_COMPONENT, or by calling Register.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace Engine {

class Actions {
 public:
  struct Entry {
    std::function<bool(const Component&)> matches;  // a component of the class (or derived from it)
    std::function<void(Component&)> call;
  };

  template <class T> static void Register(const std::string& className, const std::string& action, void (T::*method)()) {
    Register(className, action,
             Entry{[](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
                   [method](Component& c) { (static_cast<T&>(c).*method)(); }});
  }
  static void Register(const std::string& className, const std::string& action, Entry entry);
  // nullptr with `error` set when the class has no actions or not this one.
  static const Entry* Find(const std::string& className, const std::string& action, std::string& error);
};

namespace detail {
struct ActionRegistrar {
  template <class T> ActionRegistrar(const char* className, const char* action, void (T::*method)()) {
    Actions::Register<T>(className, action, method);
  }
};
}  // namespace detail

}  // namespace Engine

#define ENGINE_REGISTER_ACTION(Type, Method) \
  static ::Engine::detail::ActionRegistrar engineAction_##Type##_##Method(#Type, #Method, &Type::Method)
