// What every face and screen does to the scene objects around it: find by path, show and hide,
// set bilingual texts. `me` is the component whose object the paths start from. Missing objects are
// logged in the system's words (path + " is not found.") or ignored, as each operation says; nothing
// throws.
#pragma once

#include <string>

namespace Engine {
class Component;
class SceneObject;
}  // namespace Engine

namespace Karv {

class BehaviourExtension {
 public:
  // Activates or deactivates the object at `path` below `me`; logs path + " is not found." when
  // there is none.
  static void SetVisible(const Engine::Component& me, const std::string& path, bool visible);
  // Whether the object at `path` is active in the scene (itself and every parent).
  static bool IsVisible(const Engine::Component& me, const std::string& path);

  // The object at `path` below `me`, else the active object of that name in the loaded scenes: its
  // first text (itself or a descendant) takes `ja` or `en` by the current language. Nothing when
  // the object or the text is missing.
  static void SetText(const Engine::Component& me, const std::string& path, const std::string& ja,
                      const std::string& en);
  // The same with the message of `key` in the current language.
  static void SetText(const Engine::Component& me, const std::string& path, const std::string& key);
  // The same lookup; appends the text of the current language.
  static void AddText(const Engine::Component& me, const std::string& path, const std::string& ja,
                      const std::string& en);

  // Deactivates `object` at once and destroys it at the end of the frame.
  static void DisableAndDestroy(Engine::SceneObject* object);

  // Below `root` (default: the active object named "Stage"): the object at `path`, else the first
  // match of `path` below one of root's descendants, depth first in child order; nullptr if none.
  static Engine::SceneObject* FindIncludesInactive(const Engine::Component& me, const std::string& path,
                                                   Engine::SceneObject* root = nullptr);
};

}  // namespace Karv
