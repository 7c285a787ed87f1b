/*
 * Keeps the tint and tap switch that graphics share, and tests world points against the rectangle.
 * Colour changes go through SetColor, which marks the world changed only for a different value.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

void Graphic::SetColor(Color c) {
  if (c == color) return;
  color = c;
  World::MarkChanged();
}

void Graphic::SetAlpha(float a) {
  Color c = color;
  c.a = a;
  SetColor(c);
}

void Graphic::SetRaycastTarget(bool value) { raycastTarget = value; }

bool Graphic::HitTest(Vector2 worldPoint) const {
  if (!Object()) return false;
  const RectTransform& r = Object()->Rect();
  Matrix2D m = r.WorldMatrix();
  // A scale of zero on an axis leaves no inverse, and no area to hit.
  if (m.Determinant() == 0) return false;
  // Moves the point into the rectangle's own space, so a rotated or scaled graphic needs only an
  // upright test.
  return r.GetRect().Contains(m.Inverse().Apply(worldPoint));
}

void Graphic::DescribeFields(Fields& f) { f.Add("color", color).Add("raycast", raycastTarget); }

void Graphic::Configure(const Properties& values) {
  Component::Configure(values);
  // Applied after the base call, so it overrides the alpha of a colour given alongside.
  if (values.Has("alpha")) color.a = values.GetFloat("alpha", color.a);
}

ENGINE_REGISTER_COMPONENT(InvisibleGraphic);

}  // namespace Engine
