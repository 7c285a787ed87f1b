/*
 * Combines the alpha and input switches of nested canvas groups. Setters store a group's own
 * values, while the static Effective queries walk from an object up its parents on each call,
 * skipping disabled groups. Nothing combined is cached, so reparenting or toggling a group shows
 * in the next query.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

void CanvasGroup::SetAlpha(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  // Compared after clamping, so setting 1.5 on a group already at 1 marks no change.
  if (value == alpha) return;
  alpha = value;
  World::MarkChanged();
}
void CanvasGroup::SetInteractable(bool value) {
  interactable = value;
  World::MarkChanged();
}
void CanvasGroup::SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
void CanvasGroup::SetIgnoreParentGroups(bool value) {
  ignoreParentGroups = value;
  World::MarkChanged();
}
void CanvasGroup::SetKeepsInput(bool value) {
  keepsInput = value;
  World::MarkChanged();
}

// Alphas of 0.5 on the object and 0.4 on its parent give 0.2; with no enabled group the result is
// 1.
float CanvasGroup::EffectiveAlpha(const SceneObject* object) {
  float a = 1;
  for (const SceneObject* o = object; o; o = o->Parent()) {
    for (auto* g : o->GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      a *= g->alpha;
      if (g->ignoreParentGroups) return a;
    }
  }
  return a;
}

bool CanvasGroup::EffectiveInteractable(const SceneObject* object) {
  for (const SceneObject* o = object; o; o = o->Parent())
    for (auto* g : o->GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      // Tested before keepsInput, so a group that is itself switched off stays frozen even if it
      // keeps input.
      if (!g->interactable) return false;
      if (g->ignoreParentGroups || g->keepsInput) return true;
    }
  return true;
}

bool CanvasGroup::EffectiveBlocksRaycasts(const SceneObject* object) {
  for (const SceneObject* o = object; o; o = o->Parent())
    for (auto* g : o->GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      if (!g->blocksRaycasts) return false;
      if (g->ignoreParentGroups) return true;
    }
  return true;
}

void CanvasGroup::DescribeFields(Fields& f) {
  f.Add("alpha", alpha)
      .Add("interactable", interactable)
      .Add("blocks-raycasts", blocksRaycasts)
      .Add("ignore-parent-groups", ignoreParentGroups)
      .Add("keeps-input", keepsInput);
}

// Field values bypass SetAlpha, so its 0..1 range is restored here.
void CanvasGroup::OnFieldsSet() { alpha = std::clamp(alpha, 0.0f, 1.0f); }

ENGINE_REGISTER_COMPONENT(CanvasGroup);

}  // namespace Engine
