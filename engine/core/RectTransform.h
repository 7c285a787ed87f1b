// The layout rectangle every scene object has: anchors in the parent's rectangle, a pivot, an
// anchored position, a size delta, a rotation about z (degrees, counter-clockwise) and a scale.
// y points up. A root object's parent rectangle is the screen in pixels with its origin at the
// bottom-left corner, so world space is window pixels with y up.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "engine/core/Math.h"

namespace Engine {

class SceneObject;

class RectTransform {
 public:
  explicit RectTransform(SceneObject* owner) : owner(owner) {}

  Vector2 AnchorMin() const { return anchorMin; }
  Vector2 AnchorMax() const { return anchorMax; }
  Vector2 Pivot() const { return pivot; }
  Vector2 AnchoredPosition() const { return anchoredPosition; }
  Vector2 SizeDelta() const { return sizeDelta; }
  float LocalRotation() const { return localRotation; }
  Vector3 LocalScale() const { return localScale; }

  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetLocalRotation(float degrees);
  void SetLocalScale(Vector3 v);
  void SetLocalScale(float s) { SetLocalScale(Vector3(s, s, s)); }
  // Sets the size delta so that the rectangle has this size with the current anchors.
  void SetSize(Vector2 size);
  // The edges' distances from their anchors: the lower-left corner from the lower-left anchor and
  // the upper-right corner from the upper-right anchor. Setting one moves only those two edges.
  Vector2 OffsetMin() const { return anchoredPosition - sizeDelta.Scale(pivot); }
  Vector2 OffsetMax() const { return anchoredPosition + sizeDelta.Scale(Vector2(1, 1) - pivot); }
  void SetOffsetMin(Vector2 value);
  void SetOffsetMax(Vector2 value);

  // The parent's rectangle in the parent's local space (the screen for a root).
  Rect ParentRect() const;
  // This object's rectangle in its own local space: origin at the pivot.
  Rect GetRect() const;
  Vector2 Size() const { return GetRect().Size(); }

  // The pivot's position in the parent's local space (for a root: world space).
  Vector2 LocalPosition() const;
  void SetLocalPosition(Vector2 position);

  // Rotation in the scene's frame: the sum of this and every ancestor's local rotation.
  float WorldRotation() const;
  void SetWorldRotation(float degrees);

  Matrix2D LocalMatrix() const;  // own local space -> parent's local space
  Matrix2D WorldMatrix() const;  // own local space -> world space
  Vector2 LocalToWorld(Vector2 p) const { return WorldMatrix().Apply(p); }
  Vector2 WorldToLocal(Vector2 p) const { return WorldMatrix().Inverse().Apply(p); }
  // A screen position (pixels, y up: what Input::PointerPosition answers) in this rectangle's own
  // space, origin at the pivot. There is no camera: the screen is the scene's frame. False, with
  // `local` untouched, while the rectangle is squashed to nothing and no point maps into it.
  bool ScreenPointToLocalPoint(Vector2 screenPoint, Vector2& local) const;
  // Corners of the rectangle in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vector2, 4> WorldCorners() const;
  // The axis-aligned bounds of the world corners.
  Rect WorldBounds() const;
  // The product of the ancestors' and own scales (x, y): how many pixels one local unit takes.
  Vector2 LossyScale() const;

  SceneObject* Owner() const { return owner; }

  // The picture ("file.svg#Id") whose bounds in its document a scene file placed this rectangle by
  // (sprite-rect, or an object showing only that picture); "" for a rectangle placed otherwise.
  // What checks of the content compare the rectangle with; the layout never reads it.
  const std::string& PlacedFrom() const { return placedFrom; }
  void SetPlacedFrom(std::string sprite) { placedFrom = std::move(sprite); }

 private:
  SceneObject* owner;
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};
  float localRotation = 0;
  Vector3 localScale{1, 1, 1};
  std::string placedFrom;
};

}  // namespace Engine
