/*
 * Owns a scene's root objects and keeps their order. Ownership passes in and out through
 * unique_ptr; adding or removing a root updates its scene pointer first and then refreshes its
 * activity, which wakes its components or puts them to sleep.
 */
#include "engine/core/Scene.h"
#include "engine/core/Owned.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

Scene::Scene(std::string name) : name(std::move(name)) {}

Scene::~Scene() {
  // Every root announces its end before the first one is freed, so a callback can still reach
  // objects under other roots.
  for (auto& r : roots) r->DestroyComponents();
  roots.clear();
}

SceneObject* Scene::CreateRoot(const std::string& objectName) {
  return AddRoot(std::make_unique<SceneObject>(objectName));
}

SceneObject* Scene::AddRoot(std::unique_ptr<SceneObject> root, int index) {
  if (!root) return nullptr;
  SceneObject* raw = root.get();
  raw->parent = nullptr;
  raw->scene = this;
  if (index < 0 || index > static_cast<int>(roots.size())) roots.push_back(std::move(root));
  else roots.insert(roots.begin() + index, std::move(root));
  World::MarkChanged();
  raw->RefreshActivity();
  return raw;
}

std::unique_ptr<SceneObject> Scene::RemoveRoot(SceneObject* root) {
  // A child's own scene pointer is null, so only a root of this scene gets past here.
  if (!root || root->scene != this) return nullptr;
  std::unique_ptr<SceneObject> out = root->TakeFromOwner();
  World::MarkChanged();
  out->RefreshActivity();
  return out;
}

int Scene::RootIndex(const SceneObject* root) const {
  for (size_t i = 0; i < roots.size(); ++i)
    if (roots[i].get() == root) return static_cast<int>(i);
  return -1;
}

void Scene::SetRootIndex(SceneObject* root, int index) {
  int from = RootIndex(root);
  if (from < 0) return;
  index = std::clamp(index, 0, static_cast<int>(roots.size()) - 1);
  if (from == index) return;
  MoveWithin(roots, from, index);
  World::MarkChanged();
}

SceneObject* Scene::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  for (const auto& r : roots)
    if (r->Name() == first) {
      if (slash == std::string::npos) return r.get();
      // Roots may share a name: when this one lacks the rest of the path, the next is tried.
      if (SceneObject* found = r->Find(path.substr(slash + 1))) return found;
    }
  return nullptr;
}

}  // namespace Engine
