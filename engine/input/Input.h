// Pointer and back-key input. A press goes to the topmost graphic under the point that takes taps
// (the last one drawn: later scenes over earlier, later siblings over earlier, children over their
// parent) and from there to the nearest pointer handler on its object or above it; a release tells the
// pressed handler and clicks it when released over the same handler. Once a pressed pointer has moved
// 10 pixels it drags: the nearest drag handler follows it, and if that is not the pressed object (a
// list scrolling under a button) the press is released there and will not click.
// Under a canvas group that is not interactable (a frozen stage) nothing reacts: a press there is
// swallowed by the object hit (so nothing behind it reacts either) without reaching any handler, no
// drag starts or goes on, and no click happens; a press taken before the freeze still hears its
// release, so that what it started ends.
// Window events and the driver both come through here, so they take the same path.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"

namespace Engine {

class SceneObject;
class Graphic;

class Input {
 public:
  // World space has y up from the bottom-left corner; window pixels have y down from the top-left.
  static Vector2 WindowToWorld(Vector2 windowPixel);
  static Vector2 WorldToWindow(Vector2 worldPoint);

  // Press, move and release at a point in world space. PointerDown answers the object that took the
  // press (nullptr when nothing there takes input); PointerUp answers the object clicked, if any.
  static SceneObject* PointerDown(Vector2 worldPoint);
  static void PointerMove(Vector2 worldPoint);
  static SceneObject* PointerUp(Vector2 worldPoint);
  // The device's back key (Escape).
  static void BackKey();

  // Whether the pointer is down, and where it is (world space; the last known position when up).
  static bool IsPointerDown();
  static Vector2 PointerPosition();
  // Whether the back key went down during the current frame (until EndFrame).
  static bool BackKeyDown();
  // The object holding the current press (nullptr when none or when it went away).
  static SceneObject* PressedObject();

  // Raised at every back key, before the frame's updates; a throwing listener is logged.
  static Signal<>& BackKeyPressed();

  // What reaches the input path, told before it is handled (a recorder listens): a press, a move of
  // the pressed pointer, a release (at their world points) and the back key.
  enum class Received { Press, Move, Release, Back };
  static Signal<Received, Vector2>& InputReceived();

  // The topmost graphic under the point that takes taps, or nullptr.
  static Graphic* Raycast(Vector2 worldPoint);
  // The object whose handlers a press at the point would reach, or nullptr.
  static SceneObject* PressTarget(Vector2 worldPoint);
  // The object's rectangle in world space, cut to the masks above it and to the screen (empty when
  // nothing of it can be seen).
  static Rect VisibleRect(const SceneObject& object);

  // The frame loop calls this at the end of every frame: per-frame flags start over.
  static void EndFrame();
  // Drops the press, the flags and every listener (tests).
  static void Reset();
};

}  // namespace Engine
