// Builds scene objects from scene and template files (XML; the format is described in
// assets/README.md). Problems in a file are logged with the file and line, and the rest of the file is
// built where it can be.
#pragma once

#include <memory>
#include <string>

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
};

// Template files, each read once and kept; copies are made with SceneObject::Instantiate.
class Templates {
 public:
  // The template at assets/<relativePath> (nullptr and an error when it cannot be loaded).
  static const SceneObject* Get(const std::string& relativePath);
  // A copy of the template as the last child of `parent`, or, when `parent` is nullptr, as the last
  // root of the active scene (SceneManager). nullptr (and an error) when neither can be had.
  static SceneObject* Instantiate(const std::string& relativePath, SceneObject* parent = nullptr);
  // Forgets every loaded template (tests, or after the files changed).
  static void Clear();
};

}  // namespace Engine
