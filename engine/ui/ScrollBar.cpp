/*
 * Ties a handle's anchors to a scroll view's normalised position, in both directions. Layout reads
 * the view and places the handle; presses and drags compute a new position, hand it to the view
 * through SetValue and lay the handle out again. The position itself is kept by the view, not
 * here, so both directions start from View(), which finds the view on demand and remembers it.
 */
#include "engine/ui/ScrollBar.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollView.h"

namespace Engine {

namespace {
// A handle never gets thinner than this share of the track, so that it can still be caught.
constexpr float MIN_HANDLE_SIZE = 0.05f;
}  // namespace

ScrollView* ScrollBar::View() const {
  // The token expires with the view, so the raw pointer is used only while its target lives. After
  // that the path is searched again.
  if (view && !viewToken.expired()) return view;
  view = nullptr;
  if (viewPath.empty() || !Object()) return nullptr;
  // An object at the path without a ScrollView does not end the search; the next ancestor is
  // tried.
  for (SceneObject* o = Object()->Parent(); o; o = o->Parent())
    if (SceneObject* found = o->Find(viewPath))
      if (auto* v = found->GetComponent<ScrollView>()) {
        view = v;
        viewToken = v->Token();
        return view;
      }
  if (!warned)
    Log::Warning(EditorValues().Where() + ": the scroll bar " + Object()->Path() + " finds no scroll view at " +
                 viewPath);
  warned = true;  // it may still come (a copy added later); it is looked for again, but told once
  return nullptr;
}

// Passing null clears the cached view, and the next View() goes back to searching by path.
void ScrollBar::SetView(ScrollView* value) {
  view = value;
  viewToken = value ? value->Token() : std::weak_ptr<void>();
}

SceneObject* ScrollBar::Handle() const { return Object() ? Object()->Find(handlePath) : nullptr; }

float ScrollBar::HandleSize() const {
  ScrollView* v = View();
  SceneObject* content = v ? v->Content() : nullptr;
  if (!content) return 1;
  float shown = v->Object()->Rect().Size().y, total = content->Rect().Size().y;
  // Content that fits, or a viewport without height, gives a handle filling the track. Otherwise
  // 400 shown of 1600 gives 0.25, while 400 of 20000 gives 0.02, raised to the minimum.
  if (!(total > shown) || !(shown > 0)) return 1;
  return std::clamp(shown / total, MIN_HANDLE_SIZE, 1.0f);
}

float ScrollBar::Value() const {
  ScrollView* v = View();
  return v ? v->VerticalNormalizedPosition() : 1;
}

void ScrollBar::SetValue(float value) {
  if (ScrollView* v = View()) v->SetVerticalNormalizedPosition(std::clamp(value, 0.0f, 1.0f));
  ApplyLayout();
}

// The handle's lower edge moves over the part of the track it leaves free: at size 0.25, value 1
// gives anchors 0.75 to 1 and value 0 gives 0 to 0.25. Returns true only when the anchors had to
// change.
bool ScrollBar::ApplyLayout() {
  SceneObject* handle = Handle();
  if (!handle) return false;
  float size = HandleSize(), bottom = Value() * (1 - size);
  Vector2 min{0, bottom}, max{1, bottom + size};
  RectTransform& r = handle->Rect();
  if (r.AnchorMin() == min && r.AnchorMax() == max) return false;
  r.SetAnchors(min, max);
  return true;
}

void ScrollBar::OnPointerDown(PointerEvent& event) {
  SceneObject* handle = Handle();
  draggingHandle = false;
  if (!handle) return;
  // Brings the handle up to date before the press is compared with its rectangle.
  ApplyLayout();
  Vector2 local;
  if (!handle->Rect().ScreenPointToLocalPoint(event.position, local)) return;
  Engine::Rect r = handle->Rect().GetRect();
  if (local.y >= r.y && local.y <= r.YMax()) {
    draggingHandle = true;
    return;
  }
  // Beside the handle: a page towards the tap.
  float page = HandleSize();
  SetValue(Value() + (local.y > r.YMax() ? page : -page));
}

void ScrollBar::OnPointerUp(PointerEvent&) { draggingHandle = false; }

void ScrollBar::OnDrag(PointerEvent& event) {
  if (!draggingHandle) return;
  float scale = Object()->Rect().LossyScale().y;
  // The handle can travel only the track's height less its own. With a track of 400 and size 0.25
  // that is 300, so a movement of 30 at scale 2 is 15 local units and changes the value by 0.05. A
  // handle that fills the track cannot be dragged.
  float free = Object()->Rect().Size().y * (1 - HandleSize());
  if (scale == 0 || !(free > 0)) return;
  SetValue(Value() + event.delta.y / scale / free);
}

void ScrollBar::DescribeFields(Fields& f) { f.Add("scroll-view", viewPath).Add("handle", handlePath); }

ENGINE_REGISTER_COMPONENT(ScrollBar);

}  // namespace Engine
