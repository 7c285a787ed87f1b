// A scene: a name and an ordered list of root objects that it owns. A scene's objects come alive
// (Awake, OnEnable) when the scene is added to the World, and are torn down when it is unloaded.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class SceneObject;

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name; }
  const std::vector<std::unique_ptr<SceneObject>>& Roots() const { return roots; }
  bool IsLoaded() const { return loaded; }

  SceneObject* CreateRoot(const std::string& objectName);
  SceneObject* AddRoot(std::unique_ptr<SceneObject> root, int index = -1);
  std::unique_ptr<SceneObject> RemoveRoot(SceneObject* root);
  int RootIndex(const SceneObject* root) const;
  void SetRootIndex(SceneObject* root, int index);

  // "Root/Child/...": the first segment names a root (inactive objects included).
  SceneObject* Find(const std::string& path) const;

 private:
  friend class World;
  friend class SceneObject;
  std::string name;
  bool loaded = false;
  std::vector<std::unique_ptr<SceneObject>> roots;
};

}  // namespace Engine
