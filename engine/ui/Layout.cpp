/*
 * Runs the shared layout pass and offers the sizing and placing helpers its controllers use.
 * Controllers list themselves while enabled; Settle sorts them by depth and applies them in rounds
 * until none reports a change. The world's change version and a dirty flag decide whether a pass
 * is due. Helpers write only what differs and report it, which is what lets the rounds end.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

// A pass that still moves things after this many rounds has a cycle (a fitter and a group fighting
// over one size); it stops rather than spinning, and the next change tries again.
constexpr int MAX_ROUNDS = 6;

struct LayoutState {
  std::vector<LayoutController*> controllers;  // enabled ones; each removes itself when disabled
  // The world's change version at the end of the last pass; while it still matches and nothing is
  // dirty, Settle returns at once.
  std::uint64_t settledVersion = 0;
  bool dirty = true;
  // True during a pass, so that a Settle reached from within a controller returns instead of
  // nesting.
  bool settling = false;
};

// Never destroyed: controllers of trees still alive at exit forget themselves here as they go.
LayoutState& State() {
  static LayoutState* state = new LayoutState;
  return *state;
}

int Depth(const SceneObject* o) {
  int d = 0;
  for (; o; o = o->Parent()) ++d;
  return d;
}

// Does nothing for a controller that is not listed, so enabling, disabling and destruction can
// each call it in any order.
void Forget(const LayoutController* controller) {
  auto& v = State().controllers;
  v.erase(std::remove(v.begin(), v.end(), controller), v.end());
}

}  // namespace

// A tree torn down without being disabled first (a detached copy dropped) must not leave a pointer.
LayoutController::~LayoutController() { Forget(this); }

void LayoutController::OnEnable() {
  // Removing first keeps the entry single if enabling runs twice, and moves the controller to the
  // end of the list.
  Forget(this);
  State().controllers.push_back(this);
  Layout::MarkDirty();
}

void LayoutController::OnDisable() {
  Forget(this);
  Layout::MarkDirty();
}

// The first controller to update settles for all; the others find the version unchanged and
// return, unless something changed in between.
void LayoutController::Update() { Layout::Settle(); }

void Layout::MarkDirty() { State().dirty = true; }

void Layout::Settle() {
  LayoutState& s = State();
  if (s.settling || (!s.dirty && s.settledVersion == World::ChangeVersion())) return;
  s.settling = true;
  // Cleared before the pass, so a MarkDirty made while it runs survives and causes another pass at
  // the next Settle.
  s.dirty = false;
  std::vector<std::pair<int, LayoutController*>> order;
  // Negated so that an ascending sort puts the deepest first: a root has depth 1 and key -1, its
  // grandchild key -3. Being a separate list, it also stays valid when applying a layout enables
  // or disables a controller.
  for (LayoutController* c : s.controllers) order.emplace_back(-Depth(c->Object()), c);
  // Stable, so controllers at equal depth keep the order in which they were enabled.
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (int round = 0; round < MAX_ROUNDS; ++round) {
    bool changed = false;
    for (auto& [depth, c] : order)
      if (c->IsActiveAndEnabled()) changed = c->ApplyLayout() || changed;
    if (!changed) break;
  }
  // Read after the rounds, so the pass's own changes do not count as a reason for the next one.
  s.settledVersion = World::ChangeVersion();
  s.settling = false;
}

bool Layout::TakesPart(const SceneObject& object) {
  if (!object.ActiveSelf() || object.IsDestroyPending()) return false;
  auto* element = object.GetComponent<LayoutElement>();
  return !(element && element->Enabled() && element->IgnoreLayout());
}

// Starts from the fallback, lets an enabled group or else a text replace it, then lets a
// LayoutElement override each axis it gives. A text 300 wide and 40 high with a preferred size of
// (200, -1) yields (200, 40); the height is still the one measured at the text's current width.
Vector2 Layout::PreferredSize(const SceneObject& object, Vector2 fallback) {
  Vector2 size = fallback;
  const LayoutGroup* group = object.GetComponent<LayoutGroup>();
  const Text* text = object.GetComponent<Text>();
  if (group && group->Enabled()) size = {group->PreferredExtent(0), group->PreferredExtent(1)};
  else if (text && text->Enabled()) size = {object.Rect().Size().x, text->PreferredHeight()};
  if (auto* element = object.GetComponent<LayoutElement>(); element && element->Enabled()) {
    Vector2 p = element->PreferredSize();
    if (p.x >= 0) size.x = p.x;
    if (p.y >= 0) size.y = p.y;
  }
  return size;
}

bool Layout::Place(SceneObject& child, Vector2 topLeft, Vector2 size) {
  RectTransform& r = child.Rect();
  Vector2 corner{0, 1};
  Vector2 p = r.Pivot();
  // Converts a top-left corner with y down into a pivot position with y up. For topLeft (10, 20),
  // size 100x40 and a centred pivot: x = 10 + 50 = 60, y = -(20 + 20) = -40.
  Vector2 position{topLeft.x + p.x * size.x, -(topLeft.y + (1 - p.y) * size.y)};
  bool changed = false;
  if (r.AnchorMin() != corner || r.AnchorMax() != corner) {
    r.SetAnchors(corner, corner);
    changed = true;
  }
  if (r.SizeDelta() != size) {
    r.SetSizeDelta(size);
    changed = true;
  }
  if (r.AnchoredPosition() != position) {
    r.SetAnchoredPosition(position);
    changed = true;
  }
  return changed;
}

bool Layout::SetSizeAlong(SceneObject& object, int axis, float size) {
  RectTransform& r = object.Rect();
  Vector2 current = r.Size();
  // An equal size must report no change, or the pass would use up its rounds every time.
  if (Along(current, axis) == size) return false;
  r.SetSize(WithAlong(current, axis, size));
  return true;
}

void LayoutElement::SetIgnoreLayout(bool value) {
  ignoreLayout = value;
  World::MarkChanged();
}

void LayoutElement::SetPreferredSize(Vector2 value) {
  // Each axis stands alone: a negative value leaves that axis to the content or fallback, while
  // zero is a real request for no size.
  preferred = value;
  World::MarkChanged();
}

void LayoutElement::DescribeFields(Fields& f) {
  f.Add("ignore-layout", ignoreLayout).Add("preferred-width", preferred.x).Add("preferred-height", preferred.y);
}

ENGINE_REGISTER_COMPONENT(LayoutElement);

}  // namespace Engine
