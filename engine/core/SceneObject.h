// A named node of the scene tree. It owns its children and components, has a layout rectangle and an
// active flag. Lookups by slash path see inactive objects too; destruction happens at the end of the
// frame (World::FlushDestroyed).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Properties.h"
#include "engine/core/RectTransform.h"

namespace Engine {

class Component;
class Scene;

class SceneObject {
 public:
  explicit SceneObject(std::string name = "Object");
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& Name() const { return name; }
  void SetName(std::string value);

  bool ActiveSelf() const { return activeSelf; }
  // Active itself, every ancestor active, and the tree is part of a loaded scene.
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  SceneObject* Parent() const { return parent; }
  Scene* GetScene() const;  // the scene of the root, or nullptr for a detached tree
  SceneObject* Root();
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children; }
  int ChildCount() const { return static_cast<int>(children.size()); }
  SceneObject* Child(int index) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // Creates a new child at the end (or at `index`).
  SceneObject* AddChild(const std::string& childName, int index = -1);
  // Takes ownership of a detached tree as the last child (or at `index`).
  SceneObject* AdoptChild(std::unique_ptr<SceneObject> child, int index = -1);
  // Moves this object under `newParent` (nullptr: make it a root of its current scene), keeping its
  // local layout values.
  void SetParent(SceneObject* newParent, int index = -1);
  // Removes this object from its parent or scene and hands it over.
  std::unique_ptr<SceneObject> Detach();

  // The object at a slash path below this one ("Window/Title"); inactive objects included. An empty
  // path is this object. nullptr if there is none.
  SceneObject* Find(const std::string& path) const;
  // Depth-first search of the whole subtree for the first object of that name (inactive included).
  SceneObject* FindDescendant(const std::string& objectName) const;
  // "Root/Child/Grandchild"
  std::string Path() const;

  // A deep copy: the same names, activity, layout, and components of the same classes with the same
  // editor values, enabled flags and current field values. The copy is detached; give it a parent
  // with AdoptChild or use Instantiate (Templates::Instantiate also finds the objects and actions its
  // components name).
  std::unique_ptr<SceneObject> Clone() const;
  // Copies `original` under `parent` (as its last child) and returns the copy.
  static SceneObject* Instantiate(const SceneObject& original, SceneObject* parent);

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  Component* AddComponent(std::unique_ptr<Component> component, const std::string& className = "",
                          const Properties* editorValues = nullptr);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

  RectTransform& Rect() { return rect; }
  const RectTransform& Rect() const { return rect; }

  // Queues the object for destruction at the end of the frame.
  void Destroy();
  bool IsDestroyPending() const { return destroyPending; }

  // A weak token that expires when this object is destroyed.
  std::weak_ptr<void> Token() const { return token; }

  // Calls `visit` on this object and every descendant, parents first (inactive ones too).
  void Visit(const std::function<void(SceneObject&)>& visit);

 private:
  // Takes this object out of its parent's children or its scene's roots, without announcing
  // anything: the caller refreshes the activity or hands the object on at once.
  std::unique_ptr<SceneObject> TakeFromOwner();

  friend class Scene;
  friend class World;
  friend class Component;
  void RefreshActivity();
  void AttachedTo(Scene* s);
  void DestroyComponents();

  std::string name;
  bool activeSelf = true;
  bool liveActive = false;  // the activity last announced to the components
  SceneObject* parent = nullptr;
  Scene* scene = nullptr;  // set on roots only
  bool destroyPending = false;
  std::vector<std::unique_ptr<SceneObject>> children;
  std::vector<std::unique_ptr<Component>> components;
  RectTransform rect;
  std::shared_ptr<int> token;
};

template <class T, class... Args>
T* SceneObject::AddComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = component.get();
  AddComponent(std::move(component));
  return raw;
}

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& child : children) {
    if (!includeInactive && !child->ActiveSelf()) continue;
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
    if (!includeInactive && !o.ActiveSelf()) return;
    for (T* t : o.GetComponents<T>()) out.push_back(t);
    for (const auto& child : o.children) walk(*child);
  };
  if (!includeInactive && !ActiveInHierarchy()) return out;
  walk(*this);
  return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parent)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

}  // namespace Engine
