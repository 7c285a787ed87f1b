// Lines its active children up in a row (HorizontalLayoutGroup, left to right) or a column
// (VerticalLayoutGroup, top to bottom) inside its rectangle less the padding, `spacing` apart. Along
// each axis it either leaves a child's size alone or controls it (the child's preferred size, see
// Layout::PreferredSize); force-expand shares out the room left over along the line, and makes
// controlled children fill the cross axis. What is left is placed by the child alignment. Children
// are reflowed whenever one is added, removed, hidden or resized (see Layout).
#pragma once

#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace Engine {

class LayoutGroup : public LayoutController {
 public:
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    bool operator==(const Padding&) const = default;
  };

  const Padding& GetPadding() const { return padding; }
  void SetPadding(Padding value);
  float Spacing() const { return spacing; }
  void SetSpacing(float value);
  TextAnchor ChildAlignment() const { return childAlignment; }
  void SetChildAlignment(TextAnchor value);
  bool ControlsChildSize(int axis) const { return control[axis]; }
  void SetControlsChildSize(bool width, bool height);
  bool ForcesExpand(int axis) const { return expand[axis]; }
  void SetForceExpand(bool width, bool height);

  // Along `axis`: what the children take (their sizes, as this group would give them, with spacing)
  // plus the padding; across the line, the largest child plus the padding.
  float PreferredExtent(int axis) const;
  bool ApplyLayout() override;

  void DescribeFields(Fields& fields) override;
  // `padding` is one number for every side or four (left, right, top, bottom); the padding-left ...
  // values, when given too, win.
  void Configure(const Properties& values) override;

 protected:
  explicit LayoutGroup(int mainAxis) : mainAxis(mainAxis) {}

 private:
  float ChildSize(const SceneObject& child, int axis) const;
  // The padding before and after the content along an axis, counted from the left / top.
  float PadStart(int axis) const { return axis == 0 ? padding.left : padding.top; }
  float PadTotal(int axis) const { return axis == 0 ? padding.left + padding.right : padding.top + padding.bottom; }
  // Where leftover room goes along an axis: 0 = all after the content (left / top), 1 = all before.
  float AlignFraction(int axis) const;

  const int mainAxis;
  Padding padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool control[2] = {false, false};
  bool expand[2] = {false, false};
};

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(0) {}
};

class VerticalLayoutGroup : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(1) {}
};

}  // namespace Engine
