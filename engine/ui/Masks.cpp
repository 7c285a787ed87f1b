/*
 * Decides by runtime type whether a component clips, and for an object stops at the first of its
 * components that does.
 */
#include "engine/ui/Masks.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ShapeMask.h"

namespace Engine {

bool ClipsToOwnRect(const Component& c) {
  // A disabled component never clips, whatever its type.
  if (!c.Enabled()) return false;
  if (dynamic_cast<const RectMask*>(&c) || dynamic_cast<const ShapeMask*>(&c)) return true;
  auto* scaler = dynamic_cast<const CanvasScaler*>(&c);
  return scaler && scaler->Letterboxes();
}

bool ClipsToOwnRect(const SceneObject& object) {
  for (const auto& c : object.Components())
    if (ClipsToOwnRect(*c)) return true;
  return false;
}

}  // namespace Engine
