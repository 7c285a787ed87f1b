/*
 * Scrolls by moving the content object's anchored y, which is the only record of the scroll
 * offset. Drags, the normalised setter and ApplyLayout all keep that y between 0 and the height by
 * which the content exceeds the viewport. With no content object, reads answer 1 and the rest do
 * nothing.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"

namespace Engine {

SceneObject* ScrollView::Content() const { return Object() ? Object()->Find(contentPath) : nullptr; }

// The content is anchored at the viewport's top; its anchored y runs from 0 (top shown) to
// contentHeight - viewportHeight (bottom shown).
float ScrollView::VerticalNormalizedPosition() const {
  SceneObject* content = Content();
  if (!content) return 1;
  float range = content->Rect().Size().y - Object()->Rect().Size().y;
  // Content that fits cannot scroll and counts as being at the top; this also avoids dividing by
  // zero.
  if (range <= 0) return 1;
  return 1 - std::clamp(content->Rect().AnchoredPosition().y / range, 0.0f, 1.0f);
}

void ScrollView::SetVerticalNormalizedPosition(float value) {
  SceneObject* content = Content();
  if (!content) return;
  float range = std::max(0.0f, content->Rect().Size().y - Object()->Rect().Size().y);
  Vector2 p = content->Rect().AnchoredPosition();
  // The scale is reversed, as y grows downwards through the content: with a range of 800, value
  // 0.75 gives y 200.
  content->Rect().SetAnchoredPosition({p.x, (1 - std::clamp(value, 0.0f, 1.0f)) * range});
}

bool ScrollView::ApplyLayout() {
  SceneObject* content = Content();
  if (!content) return false;
  float range = std::max(0.0f, content->Rect().Size().y - Object()->Rect().Size().y);
  Vector2 p = content->Rect().AnchoredPosition();
  float y = std::clamp(p.y, 0.0f, range);
  // Returns true only if the offset was out of range and had to be moved.
  if (y == p.y) return false;
  content->Rect().SetAnchoredPosition({p.x, y});
  return true;
}

void ScrollView::OnPointerDown(PointerEvent&) {}

void ScrollView::OnDrag(PointerEvent& event) {
  SceneObject* content = Content();
  if (!content) return;
  float range = std::max(0.0f, content->Rect().Size().y - Object()->Rect().Size().y);
  Vector2 scale = Object()->Rect().LossyScale();
  // The pointer moves in window pixels but the offset is in local units: 30 pixels at scale 2
  // scroll by 15. A zero scale gives no movement.
  float dy = scale.y != 0 ? event.delta.y / scale.y : 0;
  Vector2 p = content->Rect().AnchoredPosition();
  content->Rect().SetAnchoredPosition({p.x, std::clamp(p.y + dy, 0.0f, range)});
}

void ScrollView::DescribeFields(Fields& f) { f.Add("content", contentPath); }

ENGINE_REGISTER_COMPONENT(ScrollView);
ENGINE_REGISTER_COMPONENT(RectMask);

}  // namespace Engine
