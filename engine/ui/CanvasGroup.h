// Alpha and input switches for an object and everything below it. Alphas of nested groups multiply;
// a group that is not interactable makes the buttons below it non-interactable; a group that does not
// block raycasts lets taps pass through its graphics.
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

  // Combined values of the groups on `object` and its ancestors.
  static float EffectiveAlpha(const SceneObject* object);
  static bool EffectiveInteractable(const SceneObject* object);
  static bool EffectiveBlocksRaycasts(const SceneObject* object);

  void Configure(const Properties& values) override;
  std::unique_ptr<Component> Clone() const override;

 private:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

}  // namespace Engine
