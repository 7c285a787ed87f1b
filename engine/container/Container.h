// Dependency injection: a Container is a scope of registrations. It resolves a type from its own
// registrations first, then from its parent's. A type is registered either as a ready instance, or
// as one shared instance built on first use through its constructor, whose arguments are resolved
// in turn. InjectScene hands the container to every component of a scene that asks for it.
//
//   Container app;
//   app.RegisterInstance<Settings>(&settings);           // ready, not owned
//   auto room = app.CreateScope();
//   room->Register<Model, Settings>();                   // built as new Model(settings) on first use
//   room->InjectScene(*scene);                           // IInjectable::Inject on every component
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class Component;
class Container;
class Scene;
class SceneObject;

// A component (or any object found in a scene) that takes what it needs from the container.
class IInjectable {
 public:
  virtual ~IInjectable() = default;
  virtual void Inject(Container& container) = 0;
};

namespace detail {
// The readable name of a type, with its namespace ("Game::Model").
std::string TypeName(const std::type_info& type);

// A resolved constructor argument: converts to a pointer or a reference, as the constructor wants.
template <class T>
struct Resolved {
  T* pointer;
  operator T*() const { return pointer; }
  operator T&() const { return *pointer; }
};
}  // namespace detail

class Container {
 public:
  // A factory builds the instance (nullptr when it cannot); the container owns what it answers.
  template <class T>
  using Factory = std::function<std::unique_ptr<T>(Container&)>;

  Container() = default;
  explicit Container(Container* parent) : parent(parent) {}
  // Destroys the instances it built or was given to own, the last built first.
  ~Container();
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;

  Container* Parent() const { return parent; }
  // A child scope: resolves from itself, then from this one. It must not outlive this container.
  std::unique_ptr<Container> CreateScope() { return std::make_unique<Container>(this); }

  // A ready instance, not owned.
  template <class T>
  void RegisterInstance(T* instance) {
    Entry& e = Put(typeid(T));
    e.instance = instance;
    if (!instance) WarnNull(e);
  }
  // A ready instance, owned by this scope from now on.
  template <class T>
  void RegisterInstance(std::unique_ptr<T> instance) {
    Entry& e = Put(typeid(T));
    e.instance = instance.get();
    if (!instance) WarnNull(e);
    e.owned = std::shared_ptr<void>(instance.release(), [](void* p) { delete static_cast<T*>(p); });
    ownedOrder.push_back(e.owned);
  }
  // One shared instance of T, built on the first Resolve as new T(Resolve<Args>()...), owned by
  // this scope. The arguments are resolved from this scope (and its parents), not from the scope
  // that asked. A constructor parameter may be a pointer or a reference.
  template <class T, class... Args>
  void Register() {
    RegisterFactory<T>([](Container& c) -> std::unique_ptr<T> {
      std::tuple<detail::Resolved<Args>...> args{detail::Resolved<Args>{c.Resolve<Args>()}...};
      bool complete = std::apply([](auto&... a) { return ((a.pointer != nullptr) && ... && true); }, args);
      if (!complete) return nullptr;
      return std::apply([](auto&... a) { return std::make_unique<T>(a...); }, args);
    });
  }
  // One shared instance of T made by `factory` on the first Resolve.
  template <class T>
  void RegisterFactory(Factory<T> factory) {
    Entry& e = Put(typeid(T));
    e.build = [factory = std::move(factory)](Container& c) -> std::shared_ptr<void> {
      std::unique_ptr<T> made = factory(c);
      if (!made) return nullptr;
      T* raw = made.release();
      return std::shared_ptr<void>(raw, [](void* p) { delete static_cast<T*>(p); });
    };
  }

  // The instance of T from this scope or a parent, built if need be; nullptr (and the error
  // "<type name> is not registered") when no scope has it.
  template <class T>
  T* Resolve() {
    return static_cast<T*>(ResolveRaw(typeid(T)));
  }
  // The same without the error line.
  template <class T>
  T* TryResolve() {
    return static_cast<T*>(Find(typeid(T)));
  }
  template <class T>
  bool IsRegistered() const {
    return Has(typeid(T));
  }

  // Calls Inject(*this) on every component of the scene that implements IInjectable, inactive
  // objects included, in tree order (roots in order, each object before its children, components in
  // order). Objects made while it runs are not visited. A component is injected by a container once:
  // one injected before is passed over. Answers how many were injected.
  int InjectScene(Scene& scene);
  // The same for one object and everything below it.
  int InjectObject(SceneObject& root);
  // The same for one component; false when it is not IInjectable or was injected before.
  bool InjectComponent(Component& component);

 private:
  struct Entry {
    void* instance = nullptr;
    std::shared_ptr<void> owned;
    std::function<std::shared_ptr<void>(Container&)> build;
    bool building = false;
    std::string name;
  };
  Entry& Put(const std::type_info& type);
  static void WarnNull(const Entry& e);
  void* ResolveRaw(const std::type_info& type);
  void* Find(const std::type_info& type);
  bool Has(const std::type_info& type) const;

  Container* parent = nullptr;
  std::unordered_map<std::type_index, Entry> entries;
  std::vector<std::shared_ptr<void>> ownedOrder;  // given or built, so that the last goes first
  // Components injected, with their tokens: a component made later at a freed one's address is new.
  std::unordered_map<const Component*, std::weak_ptr<void>> injected;
  std::size_t livingInjected = 0;  // entries left by the last pruning
};

}  // namespace Engine
