// Pointer events delivered by the input system. A press goes to the topmost graphic under the point
// that receives taps; the event is handed to the nearest handler on that object or its ancestors.
#pragma once

#include "engine/core/Math.h"

namespace Engine {

class SceneObject;

struct PointerEvent {
  Vector2 position;                // world space (window pixels, y up)
  Vector2 pressPosition;           // where the press began
  Vector2 delta;                   // movement since the last event (drags)
  SceneObject* pressed = nullptr;  // the object that took the press
  SceneObject* hit = nullptr;      // the object under the pointer now
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEvent& event) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEvent& event) = 0;
};
// Released over the same object that took the press.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEvent& event) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEvent& event) = 0;
};

}  // namespace Engine
