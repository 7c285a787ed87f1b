// The tween factories. Each makes a tween, hands it to the TweenManager (it starts on the next
// Update) and answers a handle to it. Start values are read when the tween starts, so a fade goes
// from whatever alpha the target has then. Tweens of a component or object target are killed,
// without completion, when the target is destroyed. A missing target logs a warning and answers a
// tween that is already dead, so chained calls on it are harmless.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

class CanvasGroup;
class Graphic;
class Image;
class SceneObject;

// The frame a rotation is measured in.
enum class RotateFrame {
  Parent,  // the object's own (local) rotation
  Scene,   // its rotation in the scene, ancestors included
};

namespace detail {
inline float Interpolate(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 Interpolate(Vector2 a, Vector2 b, float t) { return Vector2::Lerp(a, b, t); }
inline Vector3 Interpolate(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
inline Color Interpolate(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
inline float Snap(float v) { return std::round(v); }
inline Vector2 Snap(Vector2 v) { return {std::round(v.x), std::round(v.y)}; }
inline Vector3 Snap(Vector3 v) { return {std::round(v.x), std::round(v.y), std::round(v.z)}; }
inline Color Snap(Color v) { return v; }
}  // namespace detail

// A tween of one value from its start (read by `getter` when the tween starts, or given) to `end`.
template <class T>
class ValueTween : public Tween {
 public:
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T end)
      : getter(std::move(getter)), setter(std::move(setter)), endValue(end) {}
  ValueTween(T from, T end, std::function<void(T)> setter)
      : setter(std::move(setter)), startValue(from), endValue(end) {}

  // Rounds every value to whole units (the end value is exact in any case).
  std::shared_ptr<ValueTween> SetSnapping(bool value) {
    snapping = value;
    return std::static_pointer_cast<ValueTween>(shared_from_this());
  }
  T StartValue() const { return startValue; }
  T EndValue() const { return endValue; }

 protected:
  void Startup() override {
    if (getter) startValue = getter();
  }
  void Apply(float eased) override {
    if (!setter) return;
    if (eased >= 1) {
      setter(endValue);
      return;
    }
    T v = detail::Interpolate(startValue, endValue, eased);
    setter(snapping ? detail::Snap(v) : v);
  }
  void Release() override {
    getter = nullptr;
    setter = nullptr;
    Tween::Release();
  }

 private:
  std::function<T()> getter;
  std::function<void(T)> setter;
  T startValue{};
  T endValue{};
  bool snapping = false;
};

namespace Tweens {

// Alpha of a canvas group, or of the colour of an image or a text (only the alpha changes).
TweenPtr Fade(CanvasGroup* group, float endAlpha, float duration);
TweenPtr Fade(Graphic* graphic, float endAlpha, float duration);
// The whole colour of an image or a text.
TweenPtr ColorTo(Graphic* graphic, Color end, float duration);
// A named float parameter of an image's material.
TweenPtr MaterialFloat(Image* image, const std::string& name, float end, float duration);

// The anchored position of the object's layout rectangle.
TweenPtr MoveAnchored(SceneObject* object, Vector2 end, float duration, bool snapping = false);
// The pivot's position in the parent's space.
TweenPtr MoveLocal(SceneObject* object, Vector2 end, float duration, bool snapping = false);
// To `degrees` the shorter way round (350 to 10 turns +20); the rotation ends exactly at `degrees`.
TweenPtr Rotate(SceneObject* object, float degrees, float duration, RotateFrame frame = RotateFrame::Parent);
TweenPtr Scale(SceneObject* object, Vector3 end, float duration);
TweenPtr Scale(SceneObject* object, float end, float duration);

// Knocks the anchored position by `punch` and lets it swing back: `vibrato` swings over the whole
// duration, each smaller than the one before; `elasticity` (0..1) is how far a swing goes past the
// start, as a share of the swing before. Ends exactly where it started. Plays linearly.
TweenPtr PunchPosition(SceneObject* object, Vector2 punch, float duration, int vibrato = 10, float elasticity = 1,
                       bool snapping = false);
// Jolts the anchored position to `vibrato` random offsets of at most `strength` (per axis), each
// turned from the opposite of the one before by up to `randomness` degrees, shrinking towards the
// end when `fadeOut`. Ends exactly where it started. Offsets come from the seedable random source.
TweenPtr ShakePosition(SceneObject* object, float duration, Vector2 strength, int vibrato = 10, float randomness = 90,
                       bool snapping = false, bool fadeOut = true);
TweenPtr ShakePosition(SceneObject* object, float duration, float strength, int vibrato = 10, float randomness = 90,
                       bool snapping = false, bool fadeOut = true);

// Any value through a getter and a setter.
TweenPtr To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
TweenPtr To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration);
TweenPtr To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration);
TweenPtr To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);
// From a given value to another, every step passed to `setter`.
TweenPtr Value(float from, float to, float duration, std::function<void(float)> setter);

// Calls `callback` once `delay` seconds have passed, on game time or (ignoreTimeScale) real time.
TweenPtr DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = false);

// An empty sequence, ready for Append, Join, intervals and callbacks.
SequencePtr Sequence();

// Shakes made after this draw the same offsets again.
void SetRandomSeed(std::uint32_t seed);
// The ease of tweens made from now on.
void SetDefaultEase(Ease ease);

}  // namespace Tweens

}  // namespace Engine
