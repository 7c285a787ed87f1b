// Maps class names used in scene files to factories. Classes register themselves with
// ENGINE_REGISTER_COMPONENT(Type) in their .cpp file, or by calling Register explicitly. The
// operations a scene file may name on them are registered with Actions (engine/core/Actions.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  static void Register(const std::string& className, Factory factory);
  template <class T> static void Register(const std::string& className) {
    Register(className, [] { return std::unique_ptr<Component>(new T()); });
  }
  static bool Has(const std::string& className);
  // nullptr for an unknown class.
  static std::unique_ptr<Component> Create(const std::string& className);
  static std::vector<std::string> Names();
};

namespace detail {
struct ComponentRegistrar {
  ComponentRegistrar(const char* name, ComponentRegistry::Factory factory) { ComponentRegistry::Register(name, std::move(factory)); }
};
}  // namespace detail

}  // namespace Engine

// Static libraries drop object files nobody references, so every library that registers components
// also offers a function that the executable calls (see each module's Register*Components()).
#define ENGINE_REGISTER_COMPONENT_AS(Type, Name) \
  static ::Engine::detail::ComponentRegistrar engineRegistrar_##Type(Name, [] { return std::unique_ptr<::Engine::Component>(new Type()); })
#define ENGINE_REGISTER_COMPONENT(Type) ENGINE_REGISTER_COMPONENT_AS(Type, #Type)
