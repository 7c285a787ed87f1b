/*
 * Turns pointer events into clicks and a tint for a tappable control. A press sets a flag, a
 * release clears it, and a click runs the named action and then the listeners. Press, click and
 * tint all ask the canvas groups afresh whether input is allowed, so a group frozen above shows
 * here without the button storing it.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace Engine {

void Button::AddListener(std::function<void()> listener) { listeners.push_back(std::move(listener)); }
void Button::RemoveAllListeners() { listeners.clear(); }

// Does not ask whether the button is interactable; OnPointerClick does that before calling, so a
// direct call from code runs regardless.
void Button::Click() {
  // A listener may add or remove listeners; run the ones present at the click.
  onClick.Invoke();
  // Copied because a listener that changes the vector would invalidate the loop's iterators.
  auto current = listeners;
  for (auto& l : current)
    if (l) l();
}

void Button::SetInteractable(bool value) {
  if (interactable == value) return;
  interactable = value;
  // Drops a held press, or the button would look pressed when switched on again.
  if (!value) pressed = false;
  World::MarkChanged();
}

bool Button::IsInteractable() const { return interactable && CanvasGroup::EffectiveInteractable(Object()); }

Button::State Button::CurrentState() const {
  // Disabled wins over a held press: a group frozen mid-press shows the disabled tint although the
  // flag stays set until release.
  if (!IsInteractable()) return State::Disabled;
  return pressed ? State::Pressed : State::Normal;
}

Graphic* Button::TargetGraphic() const { return targetGraphic ? targetGraphic : GetComponent<Graphic>(); }

Color Button::CurrentTint() const {
  switch (CurrentState()) {
    case State::Pressed: return pressedColor;
    case State::Disabled: return disabledColor;
    default: return normalColor;
  }
}

void Button::OnPointerDown(PointerEvent&) {
  if (!IsInteractable()) return;
  pressed = true;
  World::MarkChanged();
}

void Button::OnPointerUp(PointerEvent&) {
  // Tests only the flag, not interactability, so a release still clears a press after a group has
  // frozen the button.
  if (!pressed) return;
  pressed = false;
  World::MarkChanged();
}

void Button::OnPointerClick(PointerEvent&) {
  if (!IsInteractable()) return;
  Click();
}

void Button::OnDisable() { pressed = false; }

// Listeners added in code belong to the original's code, not to a copy; the named action is a field.
void Button::DescribeFields(Fields& f) {
  f.Add("interactable", interactable)
      .Add("normal-color", normalColor)
      .Add("pressed-color", pressedColor)
      .Add("disabled-color", disabledColor)
      .Add("on-click", onClick);
}

ENGINE_REGISTER_COMPONENT(Button);

}  // namespace Engine
