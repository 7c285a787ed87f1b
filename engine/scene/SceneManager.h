// Loads scenes by name from assets/scenes/<name>.xml. A single load replaces every loaded scene
// except the persistent one (objects kept with DontDestroyOnLoad); an additive one adds the scene
// beside those loaded. Asynchronous loads finish between frames, at the frame loop's scene step,
// never inside a component's callback.
//
// Order of set-up of a loaded scene, the same for every kind of load (engine/container/LifetimeScope.h):
//   1. the scene is built from its file; 2. it is added: Awake, then OnEnable, on its active objects;
//   3. its container is configured by its LifetimeScopes; 4. Inject (a view's Init) on every
//   injectable component; 5. Start at the next frame; 6. Update each frame after.
// Steps 3 and 4 are done before the load returns (for an asynchronous one: before it reports done).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Signal.h"

namespace Engine {

class Scene;
class SceneObject;

enum class LoadSceneMode { Single, Additive };

// The progress of an asynchronous load.
class AsyncOperation {
 public:
  const std::string& SceneName() const { return sceneName; }
  bool IsDone() const { return isDone; }
  // 0 when asked, 0.9 once the scene is built, 1 once it is the active scene.
  float Progress() const { return progress; }
  // Whether the scene was found and made active (meaningful once done).
  bool Succeeded() const { return succeeded; }
  // Called once the operation is done (at once if it already is).
  void AddCompleted(std::function<void(AsyncOperation&)> callback);

 private:
  friend class SceneManager;
  std::string sceneName;
  LoadSceneMode mode = LoadSceneMode::Single;
  bool isDone = false;
  bool succeeded = false;
  float progress = 0;
  std::vector<std::function<void(AsyncOperation&)>> completed;
  std::unique_ptr<Scene> built;
};

class SceneManager {
 public:
  // Unloads the scenes that are not persistent, loads the named scene and makes it active. False (and
  // an error) when the scene file cannot be read; then nothing is unloaded. Called again while a load
  // is being carried out (from a component's Awake, say), the inner load is put off to the next frame
  // boundary. An additive load unloads nothing and leaves the active scene as it is (unless none is).
  static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // The same from XML text (tests, tools); `fileLabel` names it in messages.
  static bool LoadSceneFromString(const std::string& name, const std::string& xml, const std::string& fileLabel = "");
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);

  static const std::string& ActiveSceneName();
  static Scene* ActiveScene();

  // Raised with the name of every scene that is unloaded, after its objects are gone. A throwing
  // listener is logged and the others still hear of it.
  static Signal<const std::string&>& SceneUnloaded();

  // Keeps the root of `object` across scene changes.
  static void DontDestroyOnLoad(SceneObject* object);

  // The frame loop's scene step: advances pending asynchronous loads.
  static void ProcessPending();
  static bool HasPending();

  // Forgets pending loads, listeners and the active name (tests).
  static void Reset();
};

}  // namespace Engine
