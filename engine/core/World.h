// The loaded scenes and the per-frame services of the scene graph: component updates, the
// end-of-frame destroy queue, lookups across scenes and the change counter that tells the window
// whether anything needs drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Component;
class Scene;
class SceneObject;

class World {
 public:
  // Adds a scene as loaded (its active objects wake up) and answers it. Scenes are kept in load order.
  static Scene* AddScene(std::unique_ptr<Scene> scene);
  // Removes a loaded scene, tearing its objects down (OnDisable, OnDestroy).
  static void UnloadScene(Scene* scene);
  static const std::vector<std::unique_ptr<Scene>>& Scenes();
  static Scene* FindScene(const std::string& name);
  // The scene of objects kept across scene changes (made on first use, never unloaded).
  static Scene* PersistentScene();
  // The scene drawn and hit-tested over all others (house advertisements and other overlays): made
  // on first use and kept last in Scenes() while other scenes load; scene flow leaves it loaded, like
  // the persistent scene.
  static Scene* OverlayScene();
  // Whether `scene` is the overlay scene (without making one).
  static bool IsOverlay(const Scene* scene);
  // Moves the root of `object` into the persistent scene.
  static void DontDestroyOnLoad(SceneObject* object);

  // The first active object of that name in the loaded scenes, depth first, scenes in load order.
  static SceneObject* FindByName(const std::string& name);
  // The object at `path` from a root of the loaded scenes; a path that does not start at a root is
  // looked up below each root in turn (inactive objects included), the first match winning.
  static SceneObject* FindPath(const std::string& path);

  // Start (first time) and Update of every enabled component on an active object. A component
  // queued for destruction gets neither.
  static void UpdateComponents();

  // Set-up that another module adds to the lifecycle (the scene containers of dependency
  // injection): `sceneAdded` runs when a scene's active objects have woken up (Awake, OnEnable),
  // `beforeStart` once per frame with the components about to Start for the first time, before any
  // of them starts. One set; installing again replaces it (empty functions remove it).
  struct LifecycleHooks {
    std::function<void(Scene&)> sceneAdded;
    std::function<void(const std::vector<Component*>&)> beforeStart;
  };
  static void SetLifecycleHooks(LifecycleHooks hooks);
  static void QueueDestroy(SceneObject* object);
  static void QueueDestroy(Component* component);
  // Destroys what was queued this frame.
  static void FlushDestroyed();

  static void MarkChanged();
  static std::uint64_t ChangeVersion();

  // Unloads every scene, the persistent one included (tests and shutdown).
  static void Clear();
};

}  // namespace Engine
