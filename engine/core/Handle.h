// A weak reference to a scene object or a component, for references kept outside the scene (static
// fields, services, caches): it reads empty once its target is destroyed, also when the target went
// with its scene's unload, so that a stale pointer into an unloaded scene is never followed.
//
//   static Engine::Handle<Door> door;   // set when the room starts
//   if (Door* d = door.Get()) d->Open();
#pragma once

#include <memory>

namespace Engine {

// T is SceneObject or a component class (anything with Token()).
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* target) : target(target) {  // a raw pointer is adopted as the target, or empty
    if (target) token = target->Token();
  }

  // The target, or nullptr once it is gone (or when the handle was never set).
  T* Get() const { return token.expired() ? nullptr : target; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // Whether the handle was set to a target that has gone since.
  bool Expired() const { return target && token.expired(); }
  void Reset() { *this = Handle(); }

  friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

 private:
  T* target = nullptr;
  std::weak_ptr<void> token;
};

}  // namespace Engine
