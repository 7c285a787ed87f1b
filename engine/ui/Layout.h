// Automatic layout: components that size or place objects from their content (layout groups,
// content-size fitters) are LayoutControllers. They settle together in one pass before anything reads
// the layout for the player (drawing, hit testing, the end of the updates), and only when something
// in the world changed since the last pass, so an idle frame costs one comparison. A pass applies
// every enabled controller, the deepest first (a child's size is known before its parent adds it
// up), and repeats while anything still moves, a few times at most.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace Engine {

class SceneObject;

class LayoutController : public Component {
 public:
  ~LayoutController() override;
  // Sizes and places what this controller drives; answers whether anything changed.
  virtual bool ApplyLayout() = 0;

  void OnEnable() override;
  void OnDisable() override;
  // A component's update may have changed what it lays out; later changes in the frame are settled
  // before drawing.
  void Update() override;
};

class Layout {
 public:
  // Applies every controller if anything changed since the last pass (see above).
  static void Settle();
  // The next Settle runs even if nothing seems to have changed.
  static void MarkDirty();

  // The size an object asks for along both axes, in its own layout units: a LayoutElement's preferred
  // size where it gives one, else a layout group's extent of its children, a text's preferred height
  // (its width as it is), else `fallback` (a group controlling sizes gives plain objects nothing, so
  // that a size it once drove never sticks; a fitter keeps their current size).
  static Vector2 PreferredSize(const SceneObject& object, Vector2 fallback);
  static Vector2 PreferredSize(const SceneObject& object) { return PreferredSize(object, object.Rect().Size()); }
  // Whether an object takes part in its parent's layout: active, not being destroyed, not opted out.
  static bool TakesPart(const SceneObject& object);

  // Puts a child's rectangle at `topLeft` (from the parent rectangle's top-left corner, x right, y
  // down) with `size`, anchored to that corner and keeping its pivot; changes nothing already there.
  // Answers whether anything changed.
  static bool Place(SceneObject& child, Vector2 topLeft, Vector2 size);
  // Sets the size along one axis (0 = x, 1 = y) if it differs; answers whether it changed.
  static bool SetSizeAlong(SceneObject& object, int axis, float size);
};

// Opts its object out of the parent's layout group, or tells the group what size it prefers
// (a negative value: none; the object's current size or content counts).
class LayoutElement : public Component {
 public:
  bool IgnoreLayout() const { return ignoreLayout; }
  void SetIgnoreLayout(bool value);
  Vector2 PreferredSize() const { return preferred; }
  void SetPreferredSize(Vector2 value);

  void DescribeFields(Fields& fields) override;

 private:
  bool ignoreLayout = false;
  Vector2 preferred{-1, -1};
};

// Axis helpers shared by the layout components: 0 = x, 1 = y.
inline float Along(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
inline Vector2 WithAlong(Vector2 v, int axis, float value) {
  return axis == 0 ? Vector2(value, v.y) : Vector2(v.x, value);
}

}  // namespace Engine
