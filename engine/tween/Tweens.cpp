/*
 * Builds the ready-made tweens: value changes on UI components and scene objects, rotation, punch,
 * shake, delayed calls and empty sequences. Factories that take an object check it, make the
 * tween, hand it to TweenManager through Launch and then set the object as target. The lambdas and
 * tween classes keep raw pointers, so the target's token is what gets a tween killed before a
 * destroyed object is touched. A missing object yields an already killed tween instead of null, so
 * chained setters still work. Punch and shake share a base that adds an offset to the position
 * read at the start.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace Engine {

namespace {

// Waits out its duration; a delayed call is one with a completion callback.
class WaitTween : public Tween {
 public:
  WaitTween() = default;
};

class RotateTween : public Tween {
 public:
  RotateTween(SceneObject* object, float degrees, RotateFrame frame)
      : object(object), endDegrees(degrees), frame(frame) {}

 protected:
  void Startup() override {
    start = Get();
    // Brings the turn into (-180, 180]: from 350 to 10, fmod gives -340, which becomes +20; from
    // 190 to 10, -180 becomes +180, so an exact half turn goes the positive way.
    float d = std::fmod(endDegrees - start, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    delta = d;
  }
  void Apply(float eased) override {
    if (!object) return;
    // The end writes endDegrees itself: from 350 to 10, start + delta would give 370.
    float value = eased >= 1 ? endDegrees : start + delta * eased;
    if (frame == RotateFrame::Parent) object->Rect().SetLocalRotation(value);
    else object->Rect().SetWorldRotation(value);
    World::MarkChanged();
  }
  void Release() override {
    object = nullptr;
    Tween::Release();
  }

 private:
  float Get() const {
    return frame == RotateFrame::Parent ? object->Rect().LocalRotation() : object->Rect().WorldRotation();
  }
  SceneObject* object;
  float endDegrees;
  RotateFrame frame;
  float start = 0;
  float delta = 0;
};

// Base of the punch and the shake: an offset of the anchored position that is zero at both ends.
class OffsetTween : public Tween {
 public:
  // Replaces the manager's default ease, which the Tween constructor has just taken; otherwise it
  // would bend the timing of the swings. SetEase() can still change it.
  OffsetTween(SceneObject* object, bool snapping) : object(object), snapping(snapping) { ease = Ease::Linear; }

 protected:
  virtual Vector2 Offset(float t) const = 0;
  void Startup() override { start = object->Rect().AnchoredPosition(); }
  void Apply(float eased) override {
    if (!object) return;
    Vector2 p = start;
    // At 1 the start is written back untouched, without rounding error or snapping, so a finished
    // punch or shake leaves no drift.
    if (eased < 1) {
      p = start + Offset(eased);
      if (snapping) p = detail::Snap(p);
    }
    object->Rect().SetAnchoredPosition(p);
    World::MarkChanged();
  }
  void Release() override {
    object = nullptr;
    Tween::Release();
  }

 private:
  SceneObject* object;
  bool snapping;
  Vector2 start;
};

class PunchTween : public OffsetTween {
 public:
  PunchTween(SceneObject* object, Vector2 punch, int vibrato, float elasticity, bool snapping)
      : OffsetTween(object, snapping),
        punch(punch),
        swings(std::max(1, vibrato)),
        elasticity(std::clamp(elasticity, 0.0f, 1.0f)) {}

 protected:
  // Swing k (of n) is a half sine of height 1 - k/n, on the punch side for even k and on the
  // other side, scaled by the elasticity, for odd k.
  Vector2 Offset(float t) const override {
    // With 4 swings, elasticity 0.5 and a punch of x = 10, t = 0.375 gives u = 1.5, k = 1, phase
    // 0.5, height 0.75 and side -0.5: an offset of -3.75.
    float u = t * static_cast<float>(swings);
    int k = std::min(static_cast<int>(u), swings - 1);
    float phase = u - static_cast<float>(k);
    float height = 1 - static_cast<float>(k) / static_cast<float>(swings);
    float side = k % 2 == 0 ? 1.0f : -elasticity;
    return punch * (side * height * std::sin(PI * phase));
  }

 private:
  Vector2 punch;
  int swings;
  float elasticity;
};

class ShakeTween : public OffsetTween {
 public:
  ShakeTween(SceneObject* object, Vector2 strength, int vibrato, float randomness, bool snapping, bool fadeOut)
      : OffsetTween(object, snapping) {
    // Drawn now, so that a seed set just before makes the same shake whenever it starts.
    int jolts = std::max(1, vibrato);
    std::mt19937& random = TweenManager::Random();
    auto uniform = [&random] { return static_cast<float>(random() / 4294967296.0); };
    points.push_back(Vector2());
    float angle = uniform() * 360;
    for (int k = 0; k < jolts; ++k) {
      // Each jolt heads roughly opposite to the last, off by up to randomness degrees: with 90 and
      // a draw of 0.75 the turn is 180 + 45 = 225.
      if (k > 0) angle += 180 + (uniform() * 2 - 1) * randomness;
      // With 4 jolts the sizes fade as 1, 0.75, 0.5, 0.25.
      float size = fadeOut ? 1 - static_cast<float>(k) / static_cast<float>(jolts) : 1;
      float radians = angle * PI / 180;
      points.push_back(Vector2(std::cos(radians) * strength.x, std::sin(radians) * strength.y) * size);
    }
    points.push_back(Vector2());
  }

 protected:
  Vector2 Offset(float t) const override {
    // The zero points at both ends count too: 10 jolts make 12 points and 11 segments, and t = 0.5
    // gives u = 5.5, halfway between points 5 and 6.
    int segments = static_cast<int>(points.size()) - 1;
    float u = t * static_cast<float>(segments);
    int k = std::min(static_cast<int>(u), segments - 1);
    return Vector2::Lerp(points[k], points[k + 1], u - static_cast<float>(k));
  }

 private:
  std::vector<Vector2> points;
};

// Answers for a factory without an object. The tween is killed without ever being added to the
// manager, and the setters of a killed tween store no callbacks, so a chained OnComplete never
// runs.
TweenPtr Dead(const char* what) {
  Log::Warning(std::string(what) + ": the target is missing");
  auto t = std::make_shared<WaitTween>();
  t->Kill();
  return t;
}

// Add() sets the tween's clock to now, so time counts from creation, and a tween made inside a
// late callback is back-dated by its overshoot.
template <class T>
TweenPtr Launch(std::shared_ptr<T> tween, float duration) {
  tween->SetDuration(duration);
  TweenManager::Add(tween);
  return tween;
}

template <class T>
TweenPtr LaunchValue(std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
                     bool snapping = false) {
  auto t = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end);
  t->SetSnapping(snapping);
  return Launch(t, duration);
}

}  // namespace

namespace Tweens {

TweenPtr Fade(CanvasGroup* group, float endAlpha, float duration) {
  if (!group) return Dead("Fade");
  auto t = LaunchValue<float>([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, endAlpha,
                              duration);
  // The Component overload keeps a token, so the frame that finds the group destroyed kills the
  // tween before the lambdas can use the pointer. The component's address is also the id that
  // TweenManager::Kill() compares.
  return t->SetTarget(static_cast<const Component*>(group));
}

TweenPtr Fade(Graphic* graphic, float endAlpha, float duration) {
  if (!graphic) return Dead("Fade");
  auto t = LaunchValue<float>([graphic] { return graphic->Alpha(); }, [graphic](float a) { graphic->SetAlpha(a); },
                              endAlpha, duration);
  return t->SetTarget(static_cast<const Component*>(graphic));
}

TweenPtr ColorTo(Graphic* graphic, Color end, float duration) {
  if (!graphic) return Dead("ColorTo");
  auto t = LaunchValue<Color>([graphic] { return graphic->GetColor(); }, [graphic](Color c) { graphic->SetColor(c); },
                              end, duration);
  return t->SetTarget(static_cast<const Component*>(graphic));
}

TweenPtr MaterialFloat(Image* image, const std::string& name, float end, float duration) {
  if (!image) return Dead("MaterialFloat");
  // name is a reference parameter, so both lambdas copy it to outlive the call.
  auto t = LaunchValue<float>([image, name] { return image->GetMaterialFloat(name); },
                              [image, name](float v) { image->SetMaterialFloat(name, v); }, end, duration);
  return t->SetTarget(static_cast<const Component*>(image));
}

TweenPtr MoveAnchored(SceneObject* object, Vector2 end, float duration, bool snapping) {
  if (!object) return Dead("MoveAnchored");
  auto t = LaunchValue<Vector2>([object] { return object->Rect().AnchoredPosition(); },
                                [object](Vector2 p) {
                                  object->Rect().SetAnchoredPosition(p);
                                  World::MarkChanged();
                                },
                                end, duration, snapping);
  return t->SetTarget(static_cast<const SceneObject*>(object));
}

TweenPtr MoveLocal(SceneObject* object, Vector2 end, float duration, bool snapping) {
  if (!object) return Dead("MoveLocal");
  auto t = LaunchValue<Vector2>([object] { return object->Rect().LocalPosition(); },
                                [object](Vector2 p) {
                                  object->Rect().SetLocalPosition(p);
                                  World::MarkChanged();
                                },
                                end, duration, snapping);
  return t->SetTarget(static_cast<const SceneObject*>(object));
}

TweenPtr Rotate(SceneObject* object, float degrees, float duration, RotateFrame frame) {
  if (!object) return Dead("Rotate");
  return Launch(std::make_shared<RotateTween>(object, degrees, frame), duration)
      ->SetTarget(static_cast<const SceneObject*>(object));
}

TweenPtr Scale(SceneObject* object, Vector3 end, float duration) {
  if (!object) return Dead("Scale");
  auto t = LaunchValue<Vector3>([object] { return object->Rect().LocalScale(); },
                                [object](Vector3 s) {
                                  object->Rect().SetLocalScale(s);
                                  World::MarkChanged();
                                },
                                end, duration);
  return t->SetTarget(static_cast<const SceneObject*>(object));
}

TweenPtr Scale(SceneObject* object, float end, float duration) {
  return Scale(object, Vector3(end, end, end), duration);
}

TweenPtr PunchPosition(SceneObject* object, Vector2 punch, float duration, int vibrato, float elasticity,
                       bool snapping) {
  if (!object) return Dead("PunchPosition");
  return Launch(std::make_shared<PunchTween>(object, punch, vibrato, elasticity, snapping), duration)
      ->SetTarget(static_cast<const SceneObject*>(object));
}

TweenPtr ShakePosition(SceneObject* object, float duration, Vector2 strength, int vibrato, float randomness,
                       bool snapping, bool fadeOut) {
  if (!object) return Dead("ShakePosition");
  // The points are drawn from the shared generator here, in make_shared, so with a given seed the
  // order in which shakes are made decides their shapes.
  return Launch(std::make_shared<ShakeTween>(object, strength, vibrato, randomness, snapping, fadeOut), duration)
      ->SetTarget(static_cast<const SceneObject*>(object));
}

TweenPtr ShakePosition(SceneObject* object, float duration, float strength, int vibrato, float randomness,
                       bool snapping, bool fadeOut) {
  return ShakePosition(object, duration, Vector2(strength, strength), vibrato, randomness, snapping, fadeOut);
}

// The To and Value forms set no target: TweenManager::Kill(target) cannot find them, and nothing
// ends them with an object their lambdas hold unless the caller adds SetTarget() or SetLink().
TweenPtr To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  return LaunchValue<float>(std::move(getter), std::move(setter), end, duration);
}
TweenPtr To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end, float duration) {
  return LaunchValue<Vector2>(std::move(getter), std::move(setter), end, duration);
}
TweenPtr To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end, float duration) {
  return LaunchValue<Vector3>(std::move(getter), std::move(setter), end, duration);
}
TweenPtr To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
  return LaunchValue<Color>(std::move(getter), std::move(setter), end, duration);
}

TweenPtr Value(float from, float to, float duration, std::function<void(float)> setter) {
  return Launch(std::make_shared<ValueTween<float>>(from, to, std::move(setter)), duration);
}

// Even a delay of 0 waits for a later pass of the manager, so the callback never runs inside this
// call.
TweenPtr DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
  auto t = std::make_shared<WaitTween>();
  t->SetDuration(delay);
  t->OnComplete(std::move(callback));
  TweenManager::Add(t);
  // Add() read the game clock; SetUpdate() reads the chosen one afresh, since the first delta must
  // not mix the two.
  t->SetUpdate(ignoreTimeScale);
  return t;
}

SequencePtr Sequence() {
  // The function's own name hides the class here, hence the qualified Engine::Sequence.
  auto s = std::make_shared<Engine::Sequence>();
  TweenManager::Add(s);
  return s;
}

void SetRandomSeed(std::uint32_t seed) { TweenManager::SetRandomSeed(seed); }
// Each tween reads the default once, when constructed, so existing ones keep theirs.
void SetDefaultEase(Ease ease) { TweenManager::SetDefaultEase(ease); }

}  // namespace Tweens

}  // namespace Engine
