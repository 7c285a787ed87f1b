// Alpha and input switches for an object and everything below it. Alphas of nested groups multiply;
// a group that is not interactable freezes everything below it (buttons, press/release triggers,
// scroll-view drags); a group that does not block raycasts lets taps pass through its graphics. A
// group that keeps input lets its subtree take input even while a group above it is frozen (a dialog
// over a frozen stage); its own interactable switch still counts.
#pragma once

#include "engine/core/Component.h"

namespace Engine {

class CanvasGroup : public Component {
 public:
  float Alpha() const { return alpha; }
  void SetAlpha(float value);
  bool Interactable() const { return interactable; }
  void SetInteractable(bool value);
  bool BlocksRaycasts() const { return blocksRaycasts; }
  void SetBlocksRaycasts(bool value);
  // Stops the effect of groups above this one.
  bool IgnoreParentGroups() const { return ignoreParentGroups; }
  void SetIgnoreParentGroups(bool value);
  // Groups above this one cannot freeze its subtree (alpha and raycast blocking still combine).
  bool KeepsInput() const { return keepsInput; }
  void SetKeepsInput(bool value);

  // Combined values of the groups on `object` and its ancestors.
  static float EffectiveAlpha(const SceneObject* object);
  static bool EffectiveInteractable(const SceneObject* object);
  static bool EffectiveBlocksRaycasts(const SceneObject* object);

  void DescribeFields(Fields& fields) override;
  void OnFieldsSet() override;

 private:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
  bool keepsInput = false;
};

}  // namespace Engine
