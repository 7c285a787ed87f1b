#include "engine/input/Input.h"
#include "engine/core/Reset.h"

#include "engine/core/Guard.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Masks.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/ShapeMask.h"

namespace Engine {

namespace {

struct Tracked {
  SceneObject* object = nullptr;
  std::weak_ptr<void> token;
  void Set(SceneObject* o) {
    object = o;
    token = o ? o->Token() : std::weak_ptr<void>();
  }
  SceneObject* Get() const { return object && !token.expired() ? object : nullptr; }
};

// How far (window pixels) the pointer must move from the press before it counts as a drag: a finger
// never holds perfectly still, and a tap must not turn into a scroll.
constexpr float DRAG_THRESHOLD = 10;

struct InputState {
  bool down = false;
  bool dragging = false;
  Vector2 position;
  Vector2 pressPosition;
  Tracked pressed;     // the object whose handlers took the press
  bool inert = false;  // the press landed on a frozen object: it is swallowed, no handler hears of it
  Tracked dragged;     // the object whose drag handlers follow the moves
  bool backDown = false;
  bool releasing = false;  // within a release: its move to the release point is not told apart
};

InputState& State() {
  static InputState state;
  return state;
}

bool InsideOwnRect(const SceneObject& o, Vector2 worldPoint) {
  const RectTransform& r = o.Rect();
  Matrix2D m = r.WorldMatrix();
  if (m.Determinant() == 0) return false;
  return r.GetRect().Contains(m.Inverse().Apply(worldPoint));
}

// Whether a mask on the object hides the point (so nothing below it can be hit there).
bool ClipsAt(const SceneObject& o, Vector2 worldPoint) {
  if (!ClipsToOwnRect(o)) return false;
  if (!InsideOwnRect(o, worldPoint)) return true;
  for (ShapeMask* mask : o.GetComponents<ShapeMask>())
    if (mask->Enabled() && !mask->Contains(worldPoint)) return true;
  return false;
}

// Walks the tree in reverse drawing order, so the first graphic found is the topmost one.
Graphic* RaycastBelow(const SceneObject& o, Vector2 p) {
  if (!o.ActiveSelf() || o.IsDestroyPending()) return nullptr;
  if (ClipsAt(o, p)) return nullptr;
  const auto& kids = o.Children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (Graphic* g = RaycastBelow(**it, p)) return g;
  std::vector<Graphic*> graphics = o.GetComponents<Graphic>();
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    Graphic* g = *it;
    if (g->Enabled() && g->RaycastTarget() && g->HitTest(p) && CanvasGroup::EffectiveBlocksRaycasts(&o)) return g;
  }
  return nullptr;
}

template <class Handler>
bool HasHandler(const SceneObject& o) {
  for (const auto& c : o.Components())
    if (c->Enabled() && dynamic_cast<Handler*>(c.get())) return true;
  return false;
}

template <class Handler>
SceneObject* NearestHandler(SceneObject* from) {
  for (SceneObject* o = from; o; o = o->Parent())
    if (HasHandler<Handler>(*o)) return o;
  return nullptr;
}

// Hands the event to every enabled handler on the object; a handler may destroy or deactivate
// things, so each is checked again just before its call.
template <class Handler>
void Send(SceneObject* o, PointerEvent& event, void (Handler::*call)(PointerEvent&)) {
  if (!o) return;
  std::vector<std::pair<Component*, std::weak_ptr<void>>> targets;
  for (const auto& c : o->Components())
    if (dynamic_cast<Handler*>(c.get())) targets.emplace_back(c.get(), c->Token());
  for (auto& [c, token] : targets) {
    if (token.expired() || !c->IsActiveAndEnabled()) continue;
    Guarded("a pointer handler", [&, c = c] { (dynamic_cast<Handler*>(c)->*call)(event); });
  }
}

// Under a frozen canvas group nothing reacts to the player.
bool TakesInput(const SceneObject* o) { return o && CanvasGroup::EffectiveInteractable(o); }

SceneObject* HitObject(Vector2 p) {
  Graphic* g = Input::Raycast(p);
  return g ? g->Object() : nullptr;
}

SceneObject* PressTargetOf(SceneObject* hit) {
  if (SceneObject* o = NearestHandler<IPointerDownHandler>(hit)) return o;
  return NearestHandler<IPointerClickHandler>(hit);
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
  if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0, 0);
  return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

Vector2 Input::WindowToWorld(Vector2 windowPixel) {
  return {windowPixel.x, static_cast<float>(Screen::Height()) - windowPixel.y};
}

Vector2 Input::WorldToWindow(Vector2 worldPoint) {
  return {worldPoint.x, static_cast<float>(Screen::Height()) - worldPoint.y};
}

Graphic* Input::Raycast(Vector2 worldPoint) {
  Layout::Settle();
  const auto& scenes = World::Scenes();
  for (auto s = scenes.rbegin(); s != scenes.rend(); ++s) {
    const auto& roots = (*s)->Roots();
    for (auto r = roots.rbegin(); r != roots.rend(); ++r)
      if (Graphic* g = RaycastBelow(**r, worldPoint)) return g;
  }
  return nullptr;
}

SceneObject* Input::PressTarget(Vector2 worldPoint) { return PressTargetOf(HitObject(worldPoint)); }

SceneObject* Input::PointerDown(Vector2 worldPoint) {
  InputReceived().EmitGuarded("an input listener", Received::Press, worldPoint);
  InputState& s = State();
  if (s.down) {
    // A release we never heard of: the old press ends without a click.
    SceneObject* old = s.inert ? nullptr : s.pressed.Get();
    s.pressed.Set(nullptr);
    PointerEvent cancel{s.position, s.pressPosition, {0, 0}, old, nullptr};
    Send<IPointerUpHandler>(old, cancel, &IPointerUpHandler::OnPointerUp);
  }
  s.down = true;
  s.dragging = false;
  s.position = worldPoint;
  s.pressPosition = worldPoint;
  SceneObject* hit = HitObject(worldPoint);
  SceneObject* target = PressTargetOf(hit);
  s.pressed.Set(target);
  // A frozen object still takes the press, so that nothing behind it reacts, but hears nothing.
  s.inert = target && !TakesInput(target);
  SceneObject* dragTarget = NearestHandler<IDragHandler>(hit);
  s.dragged.Set(TakesInput(dragTarget) ? dragTarget : nullptr);
  PointerEvent event{worldPoint, worldPoint, {0, 0}, target, hit};
  if (!s.inert) Send<IPointerDownHandler>(target, event, &IPointerDownHandler::OnPointerDown);
  return s.pressed.Get();
}

void Input::PointerMove(Vector2 worldPoint) {
  InputState& s = State();
  if (s.down && !s.releasing) InputReceived().EmitGuarded("an input listener", Received::Move, worldPoint);
  Vector2 delta = worldPoint - s.position;
  s.position = worldPoint;
  if (!s.down || (delta.x == 0 && delta.y == 0)) return;
  SceneObject* dragged = s.dragged.Get();
  if (!dragged || !dragged->ActiveInHierarchy() || !TakesInput(dragged)) return;
  if (!s.dragging) {
    if ((worldPoint - s.pressPosition).Length() < DRAG_THRESHOLD) return;
    s.dragging = true;
    // A drag taken by something else (a list scrolling under a button) ends the press on the
    // button: it is released and will not click.
    SceneObject* pressed = s.pressed.Get();
    if (pressed && pressed != dragged) {
      s.pressed.Set(nullptr);
      PointerEvent cancel{worldPoint, s.pressPosition, {0, 0}, pressed, nullptr};
      if (!s.inert) Send<IPointerUpHandler>(pressed, cancel, &IPointerUpHandler::OnPointerUp);
    }
    delta = worldPoint - s.pressPosition;  // the first drag step covers the way from the press
    dragged = s.dragged.Get();
    if (!dragged || !dragged->ActiveInHierarchy()) return;
  }
  PointerEvent event{worldPoint, s.pressPosition, delta, s.pressed.Get(), nullptr};
  event.hit = HitObject(worldPoint);
  Send<IDragHandler>(dragged, event, &IDragHandler::OnDrag);
}

SceneObject* Input::PointerUp(Vector2 worldPoint) {
  InputState& s = State();
  if (!s.down) return nullptr;
  InputReceived().EmitGuarded("an input listener", Received::Release, worldPoint);
  // The release's own way there is part of the release, not a move of its own.
  s.releasing = true;
  if (worldPoint.x != s.position.x || worldPoint.y != s.position.y) PointerMove(worldPoint);
  s.releasing = false;
  s.down = false;
  s.dragging = false;
  s.position = worldPoint;
  SceneObject* pressed = s.pressed.Get();
  bool inert = s.inert;
  s.pressed.Set(nullptr);
  s.dragged.Set(nullptr);
  s.inert = false;
  if (!pressed || inert) return nullptr;
  // Where the release lands is decided before the release handlers run, as the player saw it. A
  // press taken before a freeze still hears its release (what it started ends), but cannot click.
  SceneObject* hit = HitObject(worldPoint);
  std::weak_ptr<void> hitToken = hit ? hit->Token() : std::weak_ptr<void>();
  SceneObject* clickTarget = NearestHandler<IPointerClickHandler>(hit);
  std::weak_ptr<void> pressedToken = pressed->Token();
  PointerEvent event{worldPoint, s.pressPosition, {0, 0}, pressed, hit};
  Send<IPointerUpHandler>(pressed, event, &IPointerUpHandler::OnPointerUp);
  if (clickTarget != pressed || pressedToken.expired() || !pressed->ActiveInHierarchy() || !TakesInput(pressed))
    return nullptr;
  if (hitToken.expired()) event.hit = nullptr;
  Send<IPointerClickHandler>(pressed, event, &IPointerClickHandler::OnPointerClick);
  return pressedToken.expired() ? nullptr : pressed;
}

void Input::BackKey() {
  InputReceived().EmitGuarded("an input listener", Received::Back, Vector2{0, 0});
  InputState& s = State();
  s.backDown = true;
  BackKeyPressed().EmitGuarded("a back-key listener");
}

bool Input::IsPointerDown() { return State().down; }
Vector2 Input::PointerPosition() { return State().position; }
bool Input::BackKeyDown() { return State().backDown; }
SceneObject* Input::PressedObject() { return State().pressed.Get(); }

Signal<>& Input::BackKeyPressed() {
  // Apart from the pointer state, which Reset replaces wholesale.
  static Signal<> backKey;
  return backKey;
}

Signal<Input::Received, Vector2>& Input::InputReceived() {
  static Signal<Received, Vector2> received;
  return received;
}

Rect Input::VisibleRect(const SceneObject& object) {
  Layout::Settle();
  Rect r = object.Rect().WorldBounds();
  for (const SceneObject* o = &object; o; o = o->Parent())
    if (ClipsToOwnRect(*o)) r = Intersect(r, o->Rect().WorldBounds());
  return Intersect(r, Rect(0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())));
}

void Input::EndFrame() { State().backDown = false; }

void Input::Reset() {
  State() = InputState();
  BackKeyPressed().Clear();
  InputReceived().Clear();
}

}  // namespace Engine

namespace {
// Whatever links this module is reset with it (Engine::ResetAll).
const Engine::ResetRegistration resetInput(Engine::ResetStage::Services, "input", [] { Engine::Input::Reset(); });
}  // namespace
