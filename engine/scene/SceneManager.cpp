#include "engine/scene/SceneManager.h"
#include "engine/core/Reset.h"

#include <deque>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"

namespace Engine {

void AsyncOperation::AddCompleted(std::function<void(AsyncOperation&)> callback) {
  if (!callback) return;
  if (isDone) callback(*this);
  else completed.push_back(std::move(callback));
}

namespace {

struct Deferred {
  std::string name;
  std::string xml;  // empty: read the scene file
  std::string fileLabel;
  LoadSceneMode mode = LoadSceneMode::Single;
};

struct ManagerState {
  std::string activeName;
  std::deque<std::shared_ptr<AsyncOperation>> pending;
  std::deque<Deferred> deferred;
  bool switching = false;
};

ManagerState& State() {
  static ManagerState state;
  return state;
}

std::string ScenePath(const std::string& name) { return "scenes/" + name + ".xml"; }

std::unique_ptr<Scene> Build(const std::string& name, const std::string& xml, const std::string& fileLabel) {
  if (!xml.empty()) return SceneLoader::LoadString(xml, name, fileLabel.empty() ? name + ".xml" : fileLabel);
  std::unique_ptr<Scene> scene = SceneLoader::LoadFile(ScenePath(name), name);
  if (!scene) Log::Error("scene " + name + " cannot be loaded");
  return scene;
}

// Adds `scene`; a single load first unloads every scene but the persistent and the overlay ones (the
// banners and a card being shown stay across the change). World::AddScene wakes the scene up and has
// its container set up.
void Switch(std::unique_ptr<Scene> scene, LoadSceneMode mode) {
  ManagerState& s = State();
  s.switching = true;
  if (mode == LoadSceneMode::Single) {
    Scene* persistent = World::PersistentScene();
    std::vector<Scene*> old;
    for (auto& loaded : World::Scenes())
      if (loaded.get() != persistent && !World::IsOverlay(loaded.get())) old.push_back(loaded.get());
    for (Scene* o : old) {
      std::string name = o->Name();
      World::UnloadScene(o);
      // Guarded: a throw here would leave the manager switching, putting off every later load.
      SceneManager::SceneUnloaded().EmitGuarded("a scene-unloaded listener", name);
    }
  }
  if (mode == LoadSceneMode::Single || !SceneManager::ActiveScene()) s.activeName = scene->Name();
  World::AddScene(std::move(scene));
  s.switching = false;
}

bool LoadNow(const std::string& name, const std::string& xml, const std::string& fileLabel, LoadSceneMode mode) {
  ManagerState& s = State();
  if (s.switching) {
    // Unloading the scene whose Awake or unload listener is running would pull the ground from
    // under it; the load happens at the next frame boundary instead.
    s.deferred.push_back({name, xml, fileLabel, mode});
    return true;
  }
  std::unique_ptr<Scene> scene = Build(name, xml, fileLabel);
  if (!scene) return false;
  Switch(std::move(scene), mode);
  return true;
}

}  // namespace

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) { return LoadNow(name, "", "", mode); }

bool SceneManager::LoadSceneFromString(const std::string& name, const std::string& xml, const std::string& fileLabel) {
  if (xml.empty()) {
    Log::Error("scene " + name + ": empty XML text");
    return false;
  }
  return LoadNow(name, xml, fileLabel, LoadSceneMode::Single);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  op->mode = mode;
  State().pending.push_back(op);
  return op;
}

const std::string& SceneManager::ActiveSceneName() { return State().activeName; }

Scene* SceneManager::ActiveScene() {
  const std::string& name = State().activeName;
  return name.empty() ? nullptr : World::FindScene(name);
}

Signal<const std::string&>& SceneManager::SceneUnloaded() {
  static Signal<const std::string&> unloaded;
  return unloaded;
}

void SceneManager::DontDestroyOnLoad(SceneObject* object) { World::DontDestroyOnLoad(object); }

void SceneManager::ProcessPending() {
  ManagerState& s = State();
  while (!s.deferred.empty()) {
    Deferred d = std::move(s.deferred.front());
    s.deferred.pop_front();
    LoadNow(d.name, d.xml, d.fileLabel, d.mode);
  }
  if (s.pending.empty()) return;
  // One step per frame boundary: build the scene, then, at the next boundary, switch to it, so
  // that a loading screen gets at least one frame with the progress shown.
  std::shared_ptr<AsyncOperation> op = s.pending.front();
  if (op->progress < 0.9f) {
    op->built = Build(op->sceneName, "", "");
    op->progress = 0.9f;
    if (op->built) return;
  }
  s.pending.pop_front();
  if (op->built) {
    Switch(std::move(op->built), op->mode);
    op->succeeded = true;
    op->progress = 1;
  }
  op->isDone = true;
  auto callbacks = std::move(op->completed);
  op->completed.clear();
  for (auto& c : callbacks) c(*op);
}

bool SceneManager::HasPending() { return !State().pending.empty() || !State().deferred.empty(); }

void SceneManager::Reset() {
  State() = ManagerState();
  SceneUnloaded().Clear();
}

}  // namespace Engine

namespace {
// Whatever links this module is reset with it (Engine::ResetAll).
const Engine::ResetRegistration resetTemplates(Engine::ResetStage::Objects, "templates",
                                               [] { Engine::Templates::Clear(); });
const Engine::ResetRegistration resetSceneManager(Engine::ResetStage::Services, "scene manager",
                                                  [] { Engine::SceneManager::Reset(); });
}  // namespace
