/*
 * Builds and edits a tree of named nodes that own their children and components, and tells
 * components when they become live or stop being live. Edits go through a few shared steps:
 * AdoptChild links a subtree in, TakeFromOwner unlinks it, and RefreshActivity then compares the
 * wanted activity with the last announced one and calls only the callbacks that the difference
 * requires. A node has either a parent or, as a root, a scene; with neither it is detached and
 * cannot be active.
 */
#include "engine/core/SceneObject.h"
#include "engine/core/Owned.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Engine {

SceneObject::SceneObject(std::string name) : name(std::move(name)), rect(this), token(std::make_shared<int>(0)) {}

// The token goes first, so weak tokens expire before any component or child is torn down. No
// OnDisable or OnDestroy is called from here; DestroyComponents announces those beforehand.
SceneObject::~SceneObject() {
  token.reset();
  components.clear();
  children.clear();
}

void SceneObject::SetName(std::string value) {
  name = std::move(value);
  World::MarkChanged();
}

bool SceneObject::ActiveInHierarchy() const {
  const SceneObject* o = this;
  for (; o->parent; o = o->parent)
    if (!o->activeSelf) return false;
  // The loop ends at the root, the one node whose scene pointer is set, so a detached tree always
  // gives false.
  return o->activeSelf && o->scene && o->scene->IsLoaded();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf == active) return;
  activeSelf = active;
  World::MarkChanged();
  RefreshActivity();
}

// Announces a change of activity to this node's own components, then to its children, so parents
// hear first both when waking and when going to sleep. An object waiting for destruction counts as
// inactive.
void SceneObject::RefreshActivity() {
  bool want = ActiveInHierarchy() && !destroyPending;
  if (want != liveActive) {
    liveActive = want;
    // Callbacks may add components, which would invalidate iterators into the live list.
    std::vector<Component*> snapshot;
    for (auto& c : components) snapshot.push_back(c.get());
    for (Component* c : snapshot) {
      if (want) {
        if (!liveActive) break;  // a callback deactivated us again
        if (!c->awoken) {
          // Set before the call, so a nested refresh started from Awake does not wake the
          // component a second time.
          c->awoken = true;
          c->Awake();
        }
        // Awake may have disabled or destroyed the component, or deactivated the object, so
        // everything is tested again before OnEnable.
        if (c->enabled && !c->enableNotified && !c->destroyPending && liveActive) {
          c->enableNotified = true;
          c->OnEnable();
        }
      } else if (c->enableNotified) {
        c->enableNotified = false;
        c->OnDisable();
      }
    }
  }
  // Children are refreshed even when this node's state did not change. The parent test below skips
  // a child that an earlier callback moved elsewhere.
  std::vector<SceneObject*> kids;
  for (auto& ch : children) kids.push_back(ch.get());
  for (SceneObject* ch : kids)
    if (ch->parent == this) ch->RefreshActivity();
}

Scene* SceneObject::GetScene() const {
  const SceneObject* o = this;
  while (o->parent) o = o->parent;
  return o->scene;
}

SceneObject* SceneObject::Root() {
  SceneObject* o = this;
  while (o->parent) o = o->parent;
  return o;
}

SceneObject* SceneObject::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children[index].get();
}

int SceneObject::SiblingIndex() const {
  if (parent) {
    for (int i = 0; i < parent->ChildCount(); ++i)
      if (parent->children[i].get() == this) return i;
  } else if (scene) {
    return scene->RootIndex(this);
  }
  return 0;
}

void SceneObject::SetSiblingIndex(int index) {
  if (!parent) {
    if (scene) scene->SetRootIndex(this, index);
    return;
  }
  auto& v = parent->children;
  int from = SiblingIndex();
  // With three children, 7 becomes 2 and -1 becomes 0.
  index = std::clamp(index, 0, static_cast<int>(v.size()) - 1);
  if (from == index) return;
  MoveWithin(v, from, index);
  World::MarkChanged();
}

void SceneObject::SetAsLastSibling() {
  if (parent) SetSiblingIndex(parent->ChildCount() - 1);
  else if (scene) scene->SetRootIndex(this, static_cast<int>(scene->Roots().size()) - 1);
}

SceneObject* SceneObject::AddChild(const std::string& childName, int index) {
  return AdoptChild(std::make_unique<SceneObject>(childName), index);
}

SceneObject* SceneObject::AdoptChild(std::unique_ptr<SceneObject> child, int index) {
  if (!child) return nullptr;
  SceneObject* raw = child.get();
  raw->parent = this;
  // Only roots carry a scene; descendants find theirs by climbing to the root.
  raw->scene = nullptr;
  // With two children, -1 or 5 appends, while 1 inserts between them.
  if (index < 0 || index > ChildCount()) children.push_back(std::move(child));
  else children.insert(children.begin() + index, std::move(child));
  World::MarkChanged();
  // A tree being built away from any scene has nothing to wake or put to sleep: refreshing it at
  // every adoption would walk each subtree once per level (scene files build bottom-up).
  if (raw->liveActive || ActiveInHierarchy()) raw->RefreshActivity();
  return raw;
}

std::unique_ptr<SceneObject> SceneObject::TakeFromOwner() {
  std::unique_ptr<SceneObject> self;
  if (parent) self = TakeOwned(parent->children, this);
  else if (scene) self = TakeOwned(scene->roots, this);
  parent = nullptr;
  scene = nullptr;
  return self;
}

std::unique_ptr<SceneObject> SceneObject::Detach() {
  std::unique_ptr<SceneObject> self = TakeFromOwner();
  World::MarkChanged();
  // With parent and scene cleared the object is inactive, so enabled components get OnDisable
  // before the caller receives the tree. They stay awoken: attaching it again brings OnEnable
  // without a second Awake.
  RefreshActivity();
  return self;
}

void SceneObject::SetParent(SceneObject* newParent, int index) {
  if (newParent == this) return;
  for (SceneObject* p = newParent; p; p = p->parent)
    if (p == this) {
      Log::Error("cannot make " + Path() + " a child of its own descendant " + newParent->Path());
      return;
    }
  // Read before TakeFromOwner clears the links that lead to the scene.
  Scene* home = GetScene();
  if (!parent && !scene) {
    Log::Error("cannot re-parent the detached object " + name);
    return;
  }
  // Move without announcing a deactivation in between.
  std::unique_ptr<SceneObject> self = TakeFromOwner();
  // The index applies after removal: moving A to 1 within A, B, C gives B, A, C. liveActive still
  // holds the old state, so a move between two active parents calls nothing.
  if (newParent) {
    newParent->AdoptChild(std::move(self), index);
  } else if (home) {
    home->AddRoot(std::move(self), index);
  }
}

SceneObject* SceneObject::Find(const std::string& path) const {
  const SceneObject* o = this;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string_view part(path.data() + start, end - start);
    start = end + 1;
    // Empty segments are skipped, so "/Window//Title" finds the same object as "Window/Title".
    if (part.empty()) continue;
    // The first child of that name is taken for good: a later sibling with the same name is not
    // tried if the rest of the path fails.
    const SceneObject* next = nullptr;
    for (const auto& ch : o->children)
      if (ch->name == part) {
        next = ch.get();
        break;
      }
    if (!next) return nullptr;
    o = next;
  }
  return const_cast<SceneObject*>(o);
}

// A match deep under the first child wins over the second child itself. This object's own name is
// not tested.
SceneObject* SceneObject::FindDescendant(const std::string& objectName) const {
  for (const auto& ch : children) {
    if (ch->name == objectName) return ch.get();
    if (SceneObject* found = ch->FindDescendant(objectName)) return found;
  }
  return nullptr;
}

std::string SceneObject::Path() const {
  std::string out = name;
  for (const SceneObject* p = parent; p; p = p->parent) out = p->name + "/" + out;
  return out;
}

std::unique_ptr<SceneObject> SceneObject::Clone() const {
  auto copy = std::make_unique<SceneObject>(name);
  copy->activeSelf = activeSelf;
  RectTransform& r = copy->rect;
  r.SetAnchors(rect.AnchorMin(), rect.AnchorMax());
  r.SetPivot(rect.Pivot());
  r.SetAnchoredPosition(rect.AnchoredPosition());
  r.SetSizeDelta(rect.SizeDelta());
  r.SetLocalRotation(rect.LocalRotation());
  r.SetLocalScale(rect.LocalScale());
  for (const auto& c : components) {
    std::unique_ptr<Component> fresh = c->className.empty() ? nullptr : ComponentRegistry::Create(c->className);
    if (!fresh) {
      Log::Warning("component " + (c->className.empty() ? std::string("(unnamed)") : c->className) + " of " + Path() +
                   " cannot be copied");
      continue;
    }
    // The copy is detached, so adding it wakes nothing and the copied enabled flag stands.
    Component* added = copy->AddComponent(std::move(fresh), c->className, &c->editorValues);
    // Runs after AddComponent has applied the editor values, so the current field values win.
    c->CopyTo(*added);
  }
  for (const auto& ch : children) copy->AdoptChild(ch->Clone());
  return copy;
}

SceneObject* SceneObject::Instantiate(const SceneObject& original, SceneObject* parent) {
  auto copy = original.Clone();
  if (!parent) return nullptr;
  return parent->AdoptChild(std::move(copy));
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component, const std::string& className,
                                     const Properties* editorValues) {
  Component* raw = component.get();
  raw->owner = this;
  if (!className.empty()) raw->className = className;
  if (editorValues) raw->editorValues = *editorValues;
  components.push_back(std::move(component));
  // Configured before Awake, which can therefore rely on the editor values.
  if (editorValues) raw->Configure(*editorValues);
  World::MarkChanged();
  if (liveActive) {
    raw->awoken = true;
    raw->Awake();
    // A component that removed itself in Awake (a duplicate manager) is not enabled on its way out.
    if (raw->enabled && liveActive && !raw->enableNotified && !raw->destroyPending) {
      raw->enableNotified = true;
      raw->OnEnable();
    }
  }
  return raw;
}

void SceneObject::Destroy() {
  if (destroyPending) return;
  // Only marks and queues, so the object stays in the tree for now; the flag keeps it from being
  // queued twice.
  destroyPending = true;
  World::QueueDestroy(this);
}

void SceneObject::Visit(const std::function<void(SceneObject&)>& visit) {
  visit(*this);
  // Listed after the visit, so children that the visitor adds to this object are visited too.
  std::vector<SceneObject*> kids;
  for (auto& ch : children) kids.push_back(ch.get());
  for (SceneObject* ch : kids) ch->Visit(visit);
}

void SceneObject::DestroyComponents() {
  // Announce the end to every component below, then let the tree go.
  std::vector<SceneObject*> all;
  Visit([&](SceneObject& o) { all.push_back(&o); });
  for (SceneObject* o : all) {
    // Cleared first, so a component added to this object by a callback is not woken.
    o->liveActive = false;
    for (auto& c : o->components)
      if (c->enableNotified) {
        c->enableNotified = false;
        c->OnDisable();
      }
  }
  // A second pass, so every OnDisable in the subtree has run before the first OnDestroy.
  // Components that never awoke get no OnDestroy.
  for (SceneObject* o : all)
    for (auto& c : o->components)
      if (c->awoken) c->OnDestroy();
}

}  // namespace Engine
