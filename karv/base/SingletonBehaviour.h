// Base of the framework's single-instance components (managers, scene controllers): one static
// instance per type T, found on demand among the loaded scenes and forgotten when the component is
// destroyed. A second instance removes itself. Derive as
// `class SoundManager : public SingletonBehaviour<SoundManager>`; a subclass that overrides Awake or
// OnDestroy calls the base's (or CheckInstance) first.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Karv {

namespace detail {
// "Karv::SoundManager": the type's full name, with its namespace.
std::string TypeName(const std::type_info& type);
// Logs that no live instance of `type` exists.
void LogNotAttached(const std::type_info& type);
}  // namespace detail

template <class T>
class SingletonBehaviour : public Engine::Component {
 public:
  // The live instance, looked up among the active objects of the loaded scenes when none is
  // recorded yet; nullptr (and an error in the log) when there is none.
  static T* Instance();
  // The recorded live instance or nullptr, without a lookup and without logging (for callers that
  // may run when the manager is legitimately absent, such as teardown).
  static T* RecordedInstance() { return instanceToken.expired() ? nullptr : instance; }

  // True for a second instance that removed itself when it woke up.
  bool IsDuplicate() const { return duplicate; }

  void Awake() override { CheckInstance(); }
  // Forgets the instance if it is this one; a duplicate's end leaves the real instance recorded.
  void OnDestroy() override {
    if (instance == this) {
      instance = nullptr;
      instanceToken.reset();
    }
  }

 protected:
  // Records this component as the instance if none is recorded. A second one removes itself from
  // its object (Component::Destroy: gone at the end of the frame, the object and its other
  // components stay; it gets no OnEnable, Start or Update) and is never counted as the instance.
  // Answers whether this component is the instance. Subclasses that override Awake call this first.
  bool CheckInstance();

 private:
  static T* FindLive();
  static inline T* instance = nullptr;
  static inline std::weak_ptr<void> instanceToken;
  bool duplicate = false;
};

template <class T>
T* SingletonBehaviour<T>::Instance() {
  if (T* live = RecordedInstance()) return live;
  instance = FindLive();
  instanceToken = instance ? instance->Token() : std::weak_ptr<void>();
  if (!instance) detail::LogNotAttached(typeid(T));
  return instance;
}

template <class T>
T* SingletonBehaviour<T>::FindLive() {
  for (const auto& scene : Engine::World::Scenes())
    for (const auto& root : scene->Roots())
      for (T* candidate : root->template GetComponentsInChildren<T>(false))
        if (!candidate->IsDuplicate() && !candidate->IsDestroyPending() && !candidate->Object()->IsDestroyPending())
          return candidate;
  return nullptr;
}

template <class T>
bool SingletonBehaviour<T>::CheckInstance() {
  T* self = dynamic_cast<T*>(this);
  if (!self) return false;
  T* live = RecordedInstance();
  if (!live) {
    instance = self;
    instanceToken = Token();
    return true;
  }
  if (live == self) return true;
  duplicate = true;
  Destroy();
  return false;
}

}  // namespace Karv
