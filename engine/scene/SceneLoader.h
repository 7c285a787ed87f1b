// Builds scene objects from scene and template files (XML; the format is described in
// assets/README.md). Problems in a file are logged with the file and line, and the rest of the file is
// built where it can be. Once a scene's whole tree is built, and before anything in it wakes, the
// objects and actions its components name are found (ResolveReferences).
#pragma once

#include <memory>
#include <string>

#include "engine/core/Fields.h"

namespace Engine {

class Scene;
class SceneObject;

class SceneLoader {
 public:
  // Reads assets/<relativePath> and builds the scene `sceneName` from it, not yet loaded into the
  // World. nullptr (and an error) when the file cannot be read.
  static std::unique_ptr<Scene> LoadFile(const std::string& relativePath, const std::string& sceneName);
  // Builds a scene from XML text; `fileLabel` names the text in messages.
  static std::unique_ptr<Scene> LoadString(const std::string& xml, const std::string& sceneName,
                                           const std::string& fileLabel);
  // The one object tree of a template file, detached (nothing wakes up). nullptr when the file cannot
  // be read or holds no object.
  static std::unique_ptr<SceneObject> LoadTemplateFile(const std::string& relativePath);
  static std::unique_ptr<SceneObject> LoadTemplateString(const std::string& xml, const std::string& fileLabel);

  // Finds the objects (ObjectRef) and actions (ActionRef) that the components of `tree` name and
  // checks that the templates they name load. Each one missing is an error naming the file and line
  // of its component and the object. `outside` is the parent a detached tree is about to be given
  // (".." climbs from the tree's root to it). False when anything was missing.
  static bool ResolveReferences(SceneObject& tree, const SceneObject* outside = nullptr);
};

// Template files, each read once and kept. Copies made here have their references found where they
// are placed, before they wake.
class Templates {
 public:
  // The template at assets/<relativePath> (nullptr and an error when it cannot be loaded).
  static const SceneObject* Get(const std::string& relativePath);
  // A copy of the template as the last child of `parent`, or, when `parent` is nullptr, as the last
  // root of the active scene (SceneManager). nullptr (and an error) when neither can be had.
  static SceneObject* Instantiate(const std::string& relativePath, SceneObject* parent = nullptr);
  static SceneObject* Instantiate(const TemplateRef& ref, SceneObject* parent = nullptr) {
    return Instantiate(ref.Path(), parent);
  }
  // Forgets every loaded template (tests, or after the files changed).
  static void Clear();
};

}  // namespace Engine
