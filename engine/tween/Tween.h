// A tween: something that changes over time on the frame loop (a fade, a move, a delayed call, a
// sequence of those). Tweens are made by the factories in "engine/tween/Tweens.h", owned by the
// TweenManager and advanced by TweenManager::Update() once per frame.
//
// Handles: game code holds a TweenPtr (shared). A handle keeps the tween object valid after it has
// finished or been killed, so a kept blink or shake can always be asked IsActive() / IsPlaying()
// and restarted safely; a killed tween does nothing any more (Restart on it logs a warning).
// Setters return the tween itself so that calls chain:
//   Tweens::Fade(group, 1, 0.2f)->SetEase(Ease::OutCubic)->OnComplete(done)->SetLink(object);
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Ease.h"

namespace Engine {

class Component;
class SceneObject;
class Sequence;
class Tween;
class TweenManager;

using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<Sequence>;

enum class LoopType {
  Restart,  // every loop starts again from the start value
  Yoyo,     // every other loop plays backwards
};

// What a tween linked to a scene object does when the object changes. Every kind also kills the
// tween, without completion, when the object is destroyed.
enum class LinkBehaviour {
  KillOnDestroy,                 // plays on while the object is inactive
  KillOnDisable,                 // killed as soon as the object is inactive
  PauseOnDisable,                // paused while inactive; stays paused until Play()
  PauseOnDisableResumeOnEnable,  // paused while inactive, continues where it was when active again
  RestartOnEnable,               // paused while inactive, starts over from the beginning when active again
};

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;

  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Settings. A tween inside a sequence keeps the timing it had when it was added.
  // Seconds of one loop (the factories set it).
  TweenPtr SetDuration(float seconds);
  TweenPtr SetEase(Ease value);
  // loops: the number of plays (1 = once); -1 (or any negative value) plays without end.
  TweenPtr SetLoops(int count, LoopType type = LoopType::Restart);
  // Waits this long before the first play (not repeated by loops).
  TweenPtr SetDelay(float seconds);
  // true: runs on real time, unaffected by the time scale.
  TweenPtr SetUpdate(bool ignoreTimeScale);
  // false: the tween stays alive when it completes, for Restart(); it must be killed by hand (or by
  // KillAll) to release what its callbacks hold.
  TweenPtr SetAutoKill(bool value);
  TweenPtr SetLink(SceneObject* object, LinkBehaviour behaviour = LinkBehaviour::PauseOnDisableResumeOnEnable);
  // The id that TweenManager::Kill(target) and IsTweening(target) match. The component and object
  // forms also kill the tween, without completion, when the target is destroyed.
  TweenPtr SetTarget(const void* id);
  TweenPtr SetTarget(const Component* component);
  TweenPtr SetTarget(const SceneObject* object);
  TweenPtr SetTarget(std::nullptr_t) { return SetTarget(static_cast<const void*>(nullptr)); }

  // Callbacks; each replaces the previous one of its kind.
  TweenPtr OnStart(Callback callback);         // once, when the tween first starts (after its delay)
  TweenPtr OnUpdate(Callback callback);        // every frame it advances
  TweenPtr OnStepComplete(Callback callback);  // at the end of every loop
  TweenPtr OnComplete(Callback callback);      // when the last loop ends; never for a killed tween

  // Control.
  void Play();
  void Pause();
  // From the beginning (delay included), playing. Start values taken the first time are kept.
  void Restart();
  // Back to the beginning, paused.
  void Rewind();
  // Jumps to the end and runs the completion callbacks. An endless tween ends its current loop.
  void Complete();
  // Stops the tween for good. complete = true first completes it (callbacks included); otherwise its
  // completion callback never runs.
  void Kill(bool complete = false);

  // State.
  bool IsActive() const { return !killed; }
  bool IsPlaying() const;
  bool IsComplete() const { return complete; }
  // True while it belongs to a sequence (which then drives it).
  bool IsNested() const { return parent != nullptr; }
  // Seconds of one loop (without delay), or of all loops and the delay (-1 when endless).
  float Duration(bool includeLoops = false) const;
  // Seconds played since the start, delay included.
  float Elapsed() const;
  int Loops() const { return loops; }
  int CompletedLoops() const { return completedLoops; }
  Ease GetEase() const { return ease; }
  const void* Target() const { return target; }
  bool IgnoresTimeScale() const { return ignoreTimeScale; }
  bool AutoKills() const { return autoKill; }

  // Seconds to the integer nanoseconds of the clock, rounded to whole microseconds so that a
  // float literal such as 0.3f means exactly 0.3 s.
  static std::int64_t ToNanos(float seconds);

 protected:
  Tween();

  // The total length of the timeline (delay and loops), -1 when endless.
  std::int64_t FullNanos() const;
  void SetDurationNanos(std::int64_t nanos) { durationNanos = nanos < 0 ? 0 : nanos; }
  std::int64_t DurationNanos() const { return durationNanos; }

  // Reads the start values; called once, when the tween first starts.
  virtual void Startup() {}
  // Sets the animated value for an eased progress (0 = start, 1 = exactly the end).
  virtual void Apply(float eased) { (void)eased; }
  // Moves the timeline (delay included) to `position` and runs what lies on the way.
  virtual void GotoPosition(std::int64_t position);
  // Back to position 0 with the start values applied, loop count and completion cleared.
  virtual void ResetTimeline();
  // Drops everything the tween holds (callbacks, setters, children): it is dead.
  virtual void Release();
  // Right after the tween is marked killed.
  virtual void OnKilled() {}
  // Whether the target or the linked object has been destroyed.
  bool TargetGone() const;
  // Runs a callback; killing or changing the tween inside it is safe. `overshoot`: how long ago the
  // moment of the callback was on the clock; tweens made inside it count their time from then.
  void Fire(const Callback& callback, std::int64_t overshoot);
  bool killed = false;
  bool started = false;
  bool complete = false;
  std::int64_t position = 0;  // on the timeline, delay included
  int completedLoops = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Callback onStart, onUpdate, onStepComplete, onComplete;
  Ease ease;

 private:
  friend class TweenManager;
  friend class Sequence;
  std::int64_t ClockNow() const;
  // One frame of a tween owned by the manager directly.
  void FrameUpdate(std::int64_t gameNow, std::int64_t realNow);

  std::int64_t delayNanos = 0;
  std::int64_t durationNanos = 0;
  bool ignoreTimeScale = false;
  bool autoKill = true;
  bool playing = true;
  bool linkPaused = false;
  bool released = false;
  std::int64_t lastClock = 0;

  const void* target = nullptr;
  std::weak_ptr<void> targetToken;
  bool hasTargetToken = false;
  SceneObject* link = nullptr;
  std::weak_ptr<void> linkToken;
  LinkBehaviour linkBehaviour = LinkBehaviour::KillOnDestroy;

  Sequence* parent = nullptr;
};

}  // namespace Engine
