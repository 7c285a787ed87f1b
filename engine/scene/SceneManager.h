// Loads scenes by name from assets/scenes/<name>.xml, one at a time: a load replaces every loaded
// scene except the persistent one (objects kept with DontDestroyOnLoad). Asynchronous loads finish
// between frames, at the frame loop's scene step, never inside a component's callback.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Scene;
class SceneObject;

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
  // boundary.
  static bool LoadScene(const std::string& name);
  // The same from XML text (tests, tools); `fileLabel` names it in messages.
  static bool LoadSceneFromString(const std::string& name, const std::string& xml,
                                  const std::string& fileLabel = "");
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

  static const std::string& ActiveSceneName();
  static Scene* ActiveScene();

  // Called with the name of every scene that is unloaded, after its objects are gone. Answers an id
  // for RemoveSceneUnloaded.
  static int AddSceneUnloaded(std::function<void(const std::string& sceneName)> callback);
  static void RemoveSceneUnloaded(int id);

  // Keeps the root of `object` across scene changes.
  static void DontDestroyOnLoad(SceneObject* object);

  // The frame loop's scene step: advances pending asynchronous loads.
  static void ProcessPending();
  static bool HasPending();

  // Forgets pending loads, listeners and the active name (tests).
  static void Reset();
};

}  // namespace Engine
