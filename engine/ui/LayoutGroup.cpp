/*
 * Reflows a group's children along mainAxis and answers how much room they would like. ApplyLayout
 * collects the children that take part, sizes them through ChildSize, shares out or aligns the
 * leftover room, and passes each result to Layout::Place. PreferredExtent uses the same ChildSize
 * and padding helpers, so measuring and placing start from the same sizes. The setters only store
 * a value and mark the world changed; they move no child themselves.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

void LayoutGroup::SetPadding(Padding value) {
  padding = value;
  World::MarkChanged();
}
void LayoutGroup::SetSpacing(float value) {
  spacing = value;
  World::MarkChanged();
}
void LayoutGroup::SetChildAlignment(TextAnchor value) {
  childAlignment = value;
  World::MarkChanged();
}
void LayoutGroup::SetControlsChildSize(bool width, bool height) {
  control[0] = width;
  control[1] = height;
  World::MarkChanged();
}
void LayoutGroup::SetForceExpand(bool width, bool height) {
  expand[0] = width;
  expand[1] = height;
  World::MarkChanged();
}

// Relies on the anchors being numbered row by row, three to a row: the remainder is the column and
// the quotient the row. Index 5 gives 2 / 2 = 1 across and 1 / 2 = 0.5 down.
float LayoutGroup::AlignFraction(int axis) const {
  int index = static_cast<int>(childAlignment);
  return (axis == 0 ? index % 3 : index / 3) / 2.0f;
}

float LayoutGroup::ChildSize(const SceneObject& child, int axis) const {
  return Along(control[axis] ? Layout::PreferredSize(child, Vector2()) : child.Rect().Size(), axis);
}

float LayoutGroup::PreferredExtent(int axis) const {
  float extent = 0;
  int count = 0;
  if (Object())
    for (const auto& child : Object()->Children()) {
      if (!Layout::TakesPart(*child)) continue;
      float size = ChildSize(*child, axis);
      extent = axis == mainAxis ? extent + size : std::max(extent, size);
      ++count;
    }
  // n children have n - 1 gaps: three of 40 with spacing 10 take 120 + 20 = 140. The count test
  // keeps an empty group from subtracting a gap.
  if (axis == mainAxis && count > 1) extent += spacing * static_cast<float>(count - 1);
  return extent + PadTotal(axis);
}

bool LayoutGroup::ApplyLayout() {
  std::vector<SceneObject*> children;
  for (const auto& child : Object()->Children())
    if (Layout::TakesPart(*child)) children.push_back(child.get());
  // Must come before the unsigned size() - 1 and the division by size() below, which both need at
  // least one child.
  if (children.empty()) return false;
  const int cross = 1 - mainAxis;
  Vector2 inner = Object()->Rect().Size();
  float room = Along(inner, mainAxis) - PadTotal(mainAxis);
  float crossRoom = Along(inner, cross) - PadTotal(cross);

  std::vector<float> sizes;
  float total = spacing * static_cast<float>(children.size() - 1);
  for (SceneObject* child : children) {
    sizes.push_back(ChildSize(*child, mainAxis));
    total += sizes.back();
  }
  // Children too big for the room leave 0 here, so they start at the padding and run past the end
  // whatever the alignment.
  float left = std::max(0.0f, room - total);
  float extra = expand[mainAxis] ? left / static_cast<float>(children.size()) : 0;
  // With expansion the leftover already sits inside the slots, so the line starts at the padding.
  // Room 300 with two children of 100 and spacing 20 leaves 80: each slot becomes 140, and an
  // uncontrolled, centred child is shifted 20 within it.
  float at = PadStart(mainAxis) + (extra > 0 ? 0 : left * AlignFraction(mainAxis));

  bool changed = false;
  for (size_t i = 0; i < children.size(); ++i) {
    SceneObject& child = *children[i];
    float slot = sizes[i] + extra;
    float mainSize = control[mainAxis] ? slot : sizes[i];
    float crossSize = control[cross] && expand[cross] ? crossRoom : ChildSize(child, cross);
    Vector2 size = WithAlong(WithAlong(Vector2(), mainAxis, mainSize), cross, crossSize);
    float mainAt = at + (slot - mainSize) * AlignFraction(mainAxis);
    float crossAt = PadStart(cross) + (crossRoom - crossSize) * AlignFraction(cross);
    Vector2 topLeft = WithAlong(WithAlong(Vector2(), mainAxis, mainAt), cross, crossAt);
    // Place stands on the left of || so that it runs for every child, even after one has changed.
    changed = Layout::Place(child, topLeft, size) || changed;
    at += slot + spacing;
  }
  return changed;
}

void LayoutGroup::DescribeFields(Fields& f) {
  f.Add("padding-left", padding.left)
      .Add("padding-right", padding.right)
      .Add("padding-top", padding.top)
      .Add("padding-bottom", padding.bottom)
      .Add("spacing", spacing)
      .Enum("align", childAlignment, TextAnchorNames())
      .Add("control-width", control[0])
      .Add("control-height", control[1])
      .Add("expand-width", expand[0])
      .Add("expand-height", expand[1]);
}

void LayoutGroup::Configure(const Properties& values) {
  std::vector<float> pad = values.GetFloatList("padding");
  if (pad.size() == 1) padding = {pad[0], pad[0], pad[0], pad[0]};
  else if (pad.size() == 4) padding = {pad[0], pad[1], pad[2], pad[3]};
  else if (!pad.empty()) Log::Error(values.Where() + ": padding is one number or four (left, right, top, bottom)");
  // Comes last so that the single-side values overwrite what the `padding` list has just set.
  Component::Configure(values);
}

ENGINE_REGISTER_COMPONENT(HorizontalLayoutGroup);
ENGINE_REGISTER_COMPONENT(VerticalLayoutGroup);

}  // namespace Engine
