/*
 * Turns a path into a scene object and acts on it, keeping no state between calls. Visibility goes
 * through Below alone, while the text calls go through TextAt, which widens the search, so a path
 * that SetText reaches can still be missing for SetVisible. The language is read at each call:
 * text already written stays as it is until it is written again.
 */
#include "karv/services/BehaviourExtension.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "karv/settings/LanguageUtils.h"
#include "karv/services/TextAssetManager.h"

namespace Karv {

namespace {
// A component without an object gives nullptr just like a missing path, so callers need one test.
Engine::SceneObject* Below(const Engine::Component& me, const std::string& path) {
  return me.Object() ? me.Object()->Find(path) : nullptr;
}

// The text to write to: the object at `path` below `me`, or the active object of that name anywhere.
Engine::Text* TextAt(const Engine::Component& me, const std::string& path) {
  Engine::SceneObject* target = Below(me, path);
  // The fallback gets the whole path as the name, not its last part.
  if (!target) target = Engine::World::FindByName(path);
  return target ? target->GetComponentInChildren<Engine::Text>(true) : nullptr;
}
}  // namespace

void BehaviourExtension::SetVisible(const Engine::Component& me, const std::string& path, bool visible) {
  Engine::SceneObject* target = Below(me, path);
  if (!target) {
    Engine::Log::Error(path + " is not found.");
    return;
  }
  target->SetActive(visible);
}

bool BehaviourExtension::IsVisible(const Engine::Component& me, const std::string& path) {
  Engine::SceneObject* target = Below(me, path);
  // A missing object counts as not visible, and nothing is logged.
  return target && target->ActiveInHierarchy();
}

void BehaviourExtension::SetText(const Engine::Component& me, const std::string& path, const std::string& ja,
                                 const std::string& en) {
  if (Engine::Text* text = TextAt(me, path)) text->SetText(LanguageUtils::Select(ja, en));
}

void BehaviourExtension::SetText(const Engine::Component& me, const std::string& path, const std::string& key) {
  if (Engine::Text* text = TextAt(me, path)) text->SetText(TextAssetManager::GetMessage(key));
}

void BehaviourExtension::AddText(const Engine::Component& me, const std::string& path, const std::string& ja,
                                 const std::string& en) {
  // Repeated calls pile up, so set the text anew before appending again.
  if (Engine::Text* text = TextAt(me, path)) text->SetText(text->GetText() + LanguageUtils::Select(ja, en));
}

void BehaviourExtension::DisableAndDestroy(Engine::SceneObject* object) {
  if (!object) return;
  object->SetActive(false);
  object->Destroy();
}

Engine::SceneObject* BehaviourExtension::FindIncludesInactive(const Engine::Component& me, const std::string& path,
                                                              Engine::SceneObject* root) {
  // The default applies to the outer call only, since the recursion passes each child as the root.
  if (!root) root = Engine::World::FindByName("Stage");
  if (!root) return nullptr;
  // For "A/B" kept at Stage/X/A/B, the lookup fails on Stage and succeeds on X. A deep match under
  // an early child wins over a shallow one under a later child.
  if (Engine::SceneObject* direct = root->Find(path)) return direct;
  // Depth first: the path below each child, then below that child's children, in order.
  for (const auto& child : root->Children())
    if (Engine::SceneObject* found = FindIncludesInactive(me, path, child.get())) return found;
  return nullptr;
}

}  // namespace Karv
