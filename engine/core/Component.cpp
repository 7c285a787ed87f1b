/*
 * Switches, destroys and copies a component, keeping OnEnable and OnDisable paired through
 * enableNotified.
 */
#include "engine/core/Component.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

Component::Component() : token(std::make_shared<int>(0)) {}
Component::~Component() = default;

RectTransform& Component::Rect() const { return owner->Rect(); }

bool Component::IsActiveAndEnabled() const { return enabled && owner && owner->ActiveInHierarchy(); }

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  World::MarkChanged();
  if (!owner) return;
  if (value && awoken && owner->liveActive && !enableNotified && !destroyPending) {
    // Set before the call, so an OnEnable that disables its own component still gets its
    // OnDisable.
    enableNotified = true;
    OnEnable();
  } else if (!value && enableNotified) {
    enableNotified = false;
    OnDisable();
  }
}

void Component::Destroy() {
  if (destroyPending || !owner) return;
  // A second Destroy stops at this flag, so the component is queued once.
  destroyPending = true;
  World::QueueDestroy(this);
}

void Component::Configure(const Properties& values) {
  ReadFields(*this, values);
  OnFieldsSet();
}

void Component::CopyTo(Component& copy) const {
  CopyFields(*this, copy);
  copy.OnFieldsSet();
  // Written directly, since SetEnabled could call OnEnable or OnDisable on the copy.
  copy.enabled = enabled;
}

}  // namespace Engine
