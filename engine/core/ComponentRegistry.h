// Maps class names used in scene files to factories. Classes register themselves with
// ENGINE_REGISTER_COMPONENT(Type) in their .cpp file, or by calling Register explicitly. The
// operations a scene file may name on them are registered with Actions (engine/core/Actions.h).
//
// A name belongs to the first class registered under it: a second one is refused and logged as an
// error naming both, and from a registering macro (while the program starts) it ends the start
// (Registration::RefuseDuplicate). The same registration made again changes nothing; a test that
// means to put a class of its own in place of another says so with Replace.
#pragma once

#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Registration.h"

namespace Engine {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  // Answers whether `className` now makes what `factory` makes (false: refused).
  static bool Register(const std::string& className, Factory factory, const RegistrationSite& site,
                       bool atStart = false);
  template <class T>
  static bool Register(const std::string& className, std::source_location where = std::source_location::current()) {
    return Register(className, FactoryOf<T>(), RegistrationSite::At(::Engine::TypeName<T>(), where));
  }
  // Puts `factory` in place of whatever `className` made, or adds it.
  static void Replace(const std::string& className, Factory factory, const RegistrationSite& site);
  template <class T>
  static void Replace(const std::string& className, std::source_location where = std::source_location::current()) {
    Replace(className, FactoryOf<T>(), RegistrationSite::At(::Engine::TypeName<T>(), where));
  }
  static bool Has(const std::string& className);
  // nullptr for an unknown class.
  static std::unique_ptr<Component> Create(const std::string& className);
  static std::vector<std::string> Names();

  template <class T>
  static Factory FactoryOf() {
    return [] { return std::unique_ptr<Component>(new T()); };
  }
};

namespace detail {
struct ComponentRegistrar {
  template <class T>
  ComponentRegistrar(std::type_identity<T>, const char* name,
                     std::source_location where = std::source_location::current()) {
    ComponentRegistry::Register(name, ComponentRegistry::FactoryOf<T>(),
                                RegistrationSite::At(::Engine::TypeName<T>(), where), true);
  }
};
}  // namespace detail

}  // namespace Engine

// Static libraries drop object files nobody references, so every library that registers components
// also offers a function that the executable calls (see each module's Register*Components()).
#define ENGINE_REGISTER_COMPONENT_AS(Type, Name) \
  static ::Engine::detail::ComponentRegistrar engineRegistrar_##Type(std::type_identity<Type>{}, Name)
#define ENGINE_REGISTER_COMPONENT(Type) ENGINE_REGISTER_COMPONENT_AS(Type, #Type)
