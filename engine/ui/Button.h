// A tappable control: clicks when released over itself after a press on it, if interactable (itself
// and through its canvas groups). Tints its target graphic per state.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

class Graphic;

class Button : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  enum class State { Normal, Pressed, Disabled };

  void AddListener(std::function<void()> listener);
  void RemoveAllListeners();
  int ListenerCount() const { return static_cast<int>(listeners.size()); }
  // Calls the action the scene file names (on-click), then the listeners in order of registration
  // (as a click does).
  void Click();
  // The action named in the scene file ("Class.Action"); empty when none.
  const ActionRef& OnClickAction() const { return onClick; }

  bool Interactable() const { return interactable; }
  void SetInteractable(bool value);
  // Its own switch and every canvas group above it.
  bool IsInteractable() const;
  State CurrentState() const;

  // Tints multiplied into the target graphic's colour per state.
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  // The graphic tinted: the object's own graphic unless set.
  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic) { targetGraphic = graphic; }
  // The tint for the current state.
  Color CurrentTint() const;

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnPointerClick(PointerEvent& event) override;
  void OnDisable() override;

  void DescribeFields(Fields& fields) override;

 private:
  ActionRef onClick;
  std::vector<std::function<void()>> listeners;
  bool interactable = true;
  bool pressed = false;
  Graphic* targetGraphic = nullptr;
};

}  // namespace Engine
