/*
 * Works out where a rectangle lies from its anchors, pivot, size and position, and from its chain
 * of ancestors. Nothing derived is stored: each query walks up through the owner's parents, so it
 * reflects their current values and the current screen size. The setters write the plain fields
 * and reach World::MarkChanged directly or through another setter. GetRect gives the extent and
 * LocalPosition places the pivot; the matrices add rotation and scale and serve the corner, bounds
 * and point queries.
 */
#include "engine/core/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

namespace Engine {

void RectTransform::SetAnchorMin(Vector2 v) {
  anchorMin = v;
  World::MarkChanged();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  anchorMax = v;
  World::MarkChanged();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  anchorMin = min;
  anchorMax = max;
  World::MarkChanged();
}
void RectTransform::SetPivot(Vector2 v) {
  pivot = v;
  World::MarkChanged();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  anchoredPosition = v;
  World::MarkChanged();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  sizeDelta = v;
  World::MarkChanged();
}
void RectTransform::SetLocalRotation(float degrees) {
  localRotation = degrees;
  World::MarkChanged();
}
void RectTransform::SetLocalScale(Vector3 v) {
  localScale = v;
  World::MarkChanged();
}

Rect RectTransform::ParentRect() const {
  SceneObject* parent = owner ? owner->Parent() : nullptr;
  if (!parent) return Rect(0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  return parent->Rect().GetRect();
}

void RectTransform::SetSize(Vector2 size) {
  Rect p = ParentRect();
  // The anchors already supply a share of the parent's size, and the delta holds the rest: width
  // 300 with anchors 0 to 0.5 in a parent 400 wide gives 300 - 200 = 100.
  SetSizeDelta({size.x - (anchorMax.x - anchorMin.x) * p.width, size.y - (anchorMax.y - anchorMin.y) * p.height});
}

void RectTransform::SetOffsetMin(Vector2 value) {
  Vector2 shift = value - OffsetMin();
  sizeDelta -= shift;
  // Moving the pivot by this part of the shift keeps OffsetMax unchanged. With pivot 0.5 and a
  // shift of 10, the size falls by 10 and the position rises by 5, so the upper edge moves 5 - 10
  // * 0.5 = 0.
  anchoredPosition += shift.Scale(Vector2(1, 1) - pivot);
  World::MarkChanged();
}

void RectTransform::SetOffsetMax(Vector2 value) {
  Vector2 shift = value - OffsetMax();
  sizeDelta += shift;
  // The mirror case: the position takes the pivot's own fraction of the shift, which cancels the
  // growth of sizeDelta * pivot in OffsetMin.
  anchoredPosition += shift.Scale(pivot);
  World::MarkChanged();
}

Rect RectTransform::GetRect() const {
  Rect p = ParentRect();
  Vector2 size{(anchorMax.x - anchorMin.x) * p.width + sizeDelta.x,
               (anchorMax.y - anchorMin.y) * p.height + sizeDelta.y};
  return Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
}

Vector2 RectTransform::LocalPosition() const {
  Rect p = ParentRect();
  // The reference point lies between the anchors at the pivot's fraction: anchors 0.2 and 0.6 with
  // pivot 0.5 give 0.4 of the parent's width.
  Vector2 ref{anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x, anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y};
  return Vector2(p.x + ref.x * p.width, p.y + ref.y * p.height) + anchoredPosition;
}

void RectTransform::SetLocalPosition(Vector2 position) {
  SetAnchoredPosition(anchoredPosition + (position - LocalPosition()));
}

float RectTransform::WorldRotation() const {
  float r = localRotation;
  for (SceneObject* p = owner ? owner->Parent() : nullptr; p; p = p->Parent()) r += p->Rect().LocalRotation();
  return r;
}

void RectTransform::SetWorldRotation(float degrees) { SetLocalRotation(localRotation + (degrees - WorldRotation())); }

Matrix2D RectTransform::LocalMatrix() const {
  // Read from the right: scale, then rotate, both about the pivot because it is the local origin,
  // and only then move into the parent's space.
  return Matrix2D::Translate(LocalPosition()) * Matrix2D::Rotate(localRotation) *
         Matrix2D::Scale({localScale.x, localScale.y});
}

Matrix2D RectTransform::WorldMatrix() const {
  SceneObject* parent = owner ? owner->Parent() : nullptr;
  if (!parent) return LocalMatrix();
  return parent->Rect().WorldMatrix() * LocalMatrix();
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& local) const {
  Matrix2D m = WorldMatrix();
  float det = m.Determinant();
  // Tested before Inverse, whose all-zero answer would pass for a real point at the origin.
  if (det == 0 || !std::isfinite(det)) return false;
  Vector2 p = m.Inverse().Apply(screenPoint);
  // A tiny determinant passes the test above, yet dividing by it can still overflow.
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  local = p;
  return true;
}

std::array<Vector2, 4> RectTransform::WorldCorners() const {
  Rect r = GetRect();
  Matrix2D m = WorldMatrix();
  return {m.Apply({r.x, r.y}), m.Apply({r.x, r.YMax()}), m.Apply({r.XMax(), r.YMax()}), m.Apply({r.XMax(), r.y})};
}

Rect RectTransform::WorldBounds() const {
  auto c = WorldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

Vector2 RectTransform::LossyScale() const {
  Vector2 s{localScale.x, localScale.y};
  for (SceneObject* p = owner ? owner->Parent() : nullptr; p; p = p->Parent())
    s = s.Scale({p->Rect().LocalScale().x, p->Rect().LocalScale().y});
  return s;
}

}  // namespace Engine
