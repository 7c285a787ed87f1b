/*
 * Keeps the loaded scenes in one ordered list and drives their objects through waking, starting,
 * updating and destruction. Scene loads, unloads, moves and destructions bump a shared change
 * counter. Callbacks can destroy objects, unload scenes or queue more work at nearly any point, so
 * loops that call them walk a snapshot or a moved-out queue and pair each raw pointer with a weak
 * token, which is tested before the pointer is used. Destruction is deferred: the queues fill
 * during a frame and are emptied by the flush.
 */
#include "engine/core/World.h"
#include "engine/core/Reset.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Owned.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Engine {

namespace {
struct WorldState {
  std::vector<std::unique_ptr<Scene>> scenes;  // the persistent scene, when made, stays first
  Scene* persistent = nullptr;
  Scene* overlay = nullptr;  // when made, stays last
  // The weak token expires with the object, so an entry can outlive what it points to and still be
  // recognised as stale.
  std::vector<std::pair<SceneObject*, std::weak_ptr<void>>> destroyQueue;
  std::vector<std::pair<Component*, std::weak_ptr<void>>> componentQueue;
  std::uint64_t version = 1;
  World::LifecycleHooks hooks;  // installed once, kept by Clear
};
WorldState& State() {
  static WorldState state;
  return state;
}

// An inactive object hides its whole subtree, and a parent is matched before its children.
SceneObject* FindActiveByName(SceneObject* o, const std::string& name) {
  if (!o->ActiveSelf()) return nullptr;
  if (o->Name() == name) return o;
  for (const auto& ch : o->Children())
    if (SceneObject* found = FindActiveByName(ch.get(), name)) return found;
  return nullptr;
}

void CollectActive(SceneObject* o, std::vector<std::pair<Component*, std::weak_ptr<void>>>& out) {
  if (!o->ActiveSelf() || o->IsDestroyPending()) return;
  for (const auto& c : o->Components())
    if (c->Enabled()) out.emplace_back(c.get(), c->Token());
  for (const auto& ch : o->Children()) CollectActive(ch.get(), out);
}
}  // namespace

Scene* World::AddScene(std::unique_ptr<Scene> scene) {
  Scene* raw = scene.get();
  auto& scenes = State().scenes;
  // Keeps the overlay last: adding B to [persistent, A, overlay] gives [persistent, A, B,
  // overlay].
  if (State().overlay && !scenes.empty() && scenes.back().get() == State().overlay)
    scenes.insert(scenes.end() - 1, std::move(scene));
  else scenes.push_back(std::move(scene));
  raw->loaded = true;
  MarkChanged();
  // Waking objects can add or remove roots, which would invalidate iterators into the scene's own
  // list, so the pointers are copied first.
  std::vector<SceneObject*> roots;
  for (auto& r : raw->roots) roots.push_back(r.get());
  for (SceneObject* r : roots) r->RefreshActivity();
  if (auto hook = State().hooks.sceneAdded) Guarded("setting up a scene", [&] { hook(*raw); });
  return raw;
}

void World::SetLifecycleHooks(LifecycleHooks hooks) { State().hooks = std::move(hooks); }

void World::UnloadScene(Scene* scene) {
  // The scene leaves the list before it is torn down, so callbacks run by its destructor no longer
  // find it through lookups. A null or unlisted scene ends here with nothing changed.
  std::unique_ptr<Scene> owned = TakeOwned(State().scenes, scene);
  if (!owned) return;
  if (owned.get() == State().persistent) State().persistent = nullptr;
  if (owned.get() == State().overlay) State().overlay = nullptr;
  MarkChanged();
  owned.reset();  // OnDisable and OnDestroy run in the scene's destructor
}

const std::vector<std::unique_ptr<Scene>>& World::Scenes() { return State().scenes; }

Scene* World::FindScene(const std::string& name) {
  for (auto& s : State().scenes)
    if (s->Name() == name) return s.get();
  return nullptr;
}

Scene* World::PersistentScene() {
  WorldState& s = State();
  if (!s.persistent) {
    auto scene = std::make_unique<Scene>("DontDestroyOnLoad");
    s.persistent = scene.get();
    scene->loaded = true;
    // Inserting at the front shifts the index of every scene already loaded. This path bypasses
    // AddScene, so neither the sceneAdded hook nor the change counter is triggered.
    s.scenes.insert(s.scenes.begin(), std::move(scene));
  }
  return s.persistent;
}

Scene* World::OverlayScene() {
  WorldState& s = State();
  if (!s.overlay) {
    auto scene = std::make_unique<Scene>("Overlay");
    s.overlay = scene.get();
    scene->loaded = true;
    s.scenes.push_back(std::move(scene));
  }
  return s.overlay;
}

bool World::IsOverlay(const Scene* scene) { return scene && scene == State().overlay; }

void World::DontDestroyOnLoad(SceneObject* object) {
  if (!object) return;
  SceneObject* root = object->Root();
  Scene* from = root->GetScene();
  Scene* to = PersistentScene();
  if (from == to) return;
  if (!from) {
    Log::Warning("DontDestroyOnLoad: " + root->Name() + " is not in a scene");
    return;
  }
  // Move without a deactivation in between.
  std::unique_ptr<SceneObject> owned = root->TakeFromOwner();
  owned->scene = to;
  to->roots.push_back(std::move(owned));
  MarkChanged();
}

SceneObject* World::FindByName(const std::string& name) {
  for (auto& s : State().scenes)
    for (auto& r : s->Roots())
      if (SceneObject* found = FindActiveByName(r.get(), name)) return found;
  return nullptr;
}

SceneObject* World::FindPath(const std::string& path) {
  if (path.empty()) return nullptr;
  // The first pass covers all scenes before the second begins, so a path from a root in the last
  // scene beats a nested match in the first.
  for (auto& s : State().scenes)
    if (SceneObject* found = s->Find(path)) return found;
  for (auto& s : State().scenes)
    for (auto& r : s->Roots())
      if (SceneObject* found = r->Find(path)) return found;
  return nullptr;
}

void World::UpdateComponents() {
  // Components that become active after this snapshot wait for the next call.
  std::vector<std::pair<Component*, std::weak_ptr<void>>> list;
  for (auto& s : State().scenes)
    for (auto& r : s->Roots()) CollectActive(r.get(), list);
  // The token must be tested first, since the other two checks read through the pointer.
  auto due = [](Component* c, const std::weak_ptr<void>& token) {
    return !token.expired() && !c->destroyPending && c->IsActiveAndEnabled();
  };
  std::vector<std::pair<Component*, std::weak_ptr<void>>> starting;
  for (auto& [c, token] : list)
    if (!c->started && due(c, token)) starting.emplace_back(c, token);
  if (!starting.empty() && State().hooks.beforeStart) {
    std::vector<Component*> components;
    for (auto& entry : starting) components.push_back(entry.first);
    auto hook = State().hooks.beforeStart;  // the hook may install another
    Guarded("preparing components to start", [&] { hook(components); });
  }
  // Eligibility is checked again because the hook, or the Start of an earlier component, may have
  // disabled or destroyed this one.
  for (auto& [c, token] : starting) {
    if (c->started || !due(c, token)) continue;
    // Set before the call, so a Start that fails partway is not repeated next frame.
    c->started = true;
    Guarded("Start", [c = c] { c->Start(); });
  }
  for (auto& [c, token] : list) {
    // A component disabled before its turn to start and enabled again by a later Start is due here
    // but not started; it gets no Update until a later call has started it.
    if (!due(c, token) || !c->started) continue;
    Guarded("Update", [c = c] { c->Update(); });
  }
}

// Queuing the same object twice is harmless to the flush: the first entry destroys it and the
// second finds its token expired.
void World::QueueDestroy(SceneObject* object) { State().destroyQueue.emplace_back(object, object->Token()); }
void World::QueueDestroy(Component* component) { State().componentQueue.emplace_back(component, component->Token()); }

void World::FlushDestroyed() {
  WorldState& s = State();
  // OnDisable and OnDestroy may queue further destruction, so rounds repeat until both queues are
  // empty. The limit of 100 stops callbacks that keep queuing from hanging the frame; what remains
  // waits for the next flush.
  for (int guard = 0; guard < 100 && !(s.destroyQueue.empty() && s.componentQueue.empty()); ++guard) {
    auto components = std::move(s.componentQueue);
    // A moved-from vector has an unspecified state, so it is cleared before callbacks add to it.
    s.componentQueue.clear();
    for (auto& [component, token] : components) {
      if (token.expired()) continue;  // went with its object
      // Read before the callbacks run, because the component may be gone after them.
      SceneObject* owner = component->Object();
      if (component->enableNotified) {
        component->enableNotified = false;
        Guarded("OnDisable", [c = component] { c->OnDisable(); });
      }
      if (component->awoken && !token.expired()) Guarded("OnDestroy", [c = component] { c->OnDestroy(); });
      if (token.expired()) continue;
      TakeOwned(owner->components, component);  // destroyed here
      MarkChanged();
    }
    auto queue = std::move(s.destroyQueue);
    s.destroyQueue.clear();
    for (auto& [object, token] : queue) {
      if (token.expired()) continue;  // went with an ancestor
      object->DestroyComponents();
      // The callbacks run while tearing down components may already have destroyed the object, for
      // instance by unloading its scene.
      if (token.expired()) continue;
      // A detached object is owned by whoever holds it; it is only torn down here.
      std::unique_ptr<SceneObject> owned = object->TakeFromOwner();
      MarkChanged();
    }
  }
}

void World::MarkChanged() { ++State().version; }
std::uint64_t World::ChangeVersion() { return State().version; }

void World::Clear() {
  WorldState& s = State();
  while (!s.scenes.empty()) UnloadScene(s.scenes.back().get());
  s.persistent = nullptr;
  s.overlay = nullptr;
  // Cleared after the unloading, since teardown callbacks can still queue entries.
  s.destroyQueue.clear();
  s.componentQueue.clear();
}

}  // namespace Engine

namespace {
// Whatever links this module is reset with it (Engine::ResetAll).
// The lifecycle hooks go too: the services that want them install them again.
const Engine::ResetRegistration resetWorld(Engine::ResetStage::Objects, "world", [] {
  Engine::World::Clear();
  Engine::World::SetLifecycleHooks({});
});
}  // namespace
