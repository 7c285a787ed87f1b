// A behaviour attached to a scene object. Lifecycle: Configure (editor values, before anything
// else; object references and actions named there are found once the whole tree is built), Awake (the first time the
// object is active in a loaded scene), OnEnable/OnDisable (each time it becomes active or inactive in the hierarchy
// while enabled), Start (before its first Update), Update (every frame while active and enabled), OnDestroy (when the
// object is destroyed).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Properties.h"

namespace Engine {

class SceneObject;
class RectTransform;

class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject* Object() const { return owner; }
  RectTransform& Rect() const;

  bool Enabled() const { return enabled; }
  void SetEnabled(bool value);
  // Enabled and its object is active in a loaded scene.
  bool IsActiveAndEnabled() const;

  // The class name this component was registered (and is written in scene files) under.
  const std::string& ClassName() const { return className; }
  const Properties& EditorValues() const { return editorValues; }

  // Removes this component from its object at the end of the frame (OnDisable and OnDestroy run
  // then); the object and its other components stay.
  void Destroy();
  bool IsDestroyPending() const { return destroyPending; }

  // A weak token that expires when this component is destroyed.
  std::weak_ptr<void> Token() const { return token; }

  template <class T>
  T* GetComponent() const;

  // The editor values this class declares, each once (see Fields): what Configure reads by default,
  // what a copy takes over and what the driver prints. An override lists its base class's first.
  virtual void DescribeFields(Fields& fields) { (void)fields; }
  // Editor values are applied before Awake. By default the declared fields are read, then
  // OnFieldsSet runs; an override that reads more calls this one first.
  virtual void Configure(const Properties& values);
  // After the declared fields were read from a file or copied from another component: derive what
  // depends on them.
  virtual void OnFieldsSet() {}
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Gives `copy`, a component of the same class, the current value of every declared field and the
  // enabled flag (SceneObject::Clone adds the copy with this one's editor values first, for what an
  // override of Configure reads by hand).
  void CopyTo(Component& copy) const;

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* owner = nullptr;
  bool enabled = true;
  bool awoken = false;
  bool started = false;
  bool enableNotified = false;  // OnEnable was called and OnDisable not yet
  bool destroyPending = false;
  std::string className;
  Properties editorValues;
  std::shared_ptr<int> token;
};

}  // namespace Engine

#include "engine/core/SceneObject.h"

namespace Engine {
template <class T>
T* Component::GetComponent() const {
  return owner ? owner->GetComponent<T>() : nullptr;
}
}  // namespace Engine
