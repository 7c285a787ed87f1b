// Owns the running tweens and advances them once per frame: game-time tweens by the game clock,
// real-time ones by the real clock (engine/core/Time.h). A tween of duration d completes at the
// first Update at which d has elapsed since it was made. Tweens made while another tween's callback
// runs count their time from the moment of that callback, so chained delayed calls do not drift.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/tween/Tween.h"

namespace Engine {

class TweenManager {
 public:
  // The per-frame entry point; the frame loop calls it once per frame after the components' Update.
  static void Update();

  // Kills every tween. complete = true completes each first (its callbacks run).
  static void KillAll(bool complete = false);
  // Kills the tweens whose target is `target` (a component, an object or an id given to
  // SetTarget); answers how many. Tweens inside sequences are driven by their sequence and are not
  // matched.
  static int Kill(const void* target, bool complete = false);
  // Whether a live, unfinished tween has this target (and, if asked, is playing).
  static bool IsTweening(const void* target, bool alsoCheckIfPlaying = false);
  // Live tweens that are playing (not paused, not waiting for their object, not finished).
  static int PlayingCount();
  // Live tweens, finished ones kept for reuse included.
  static int ActiveCount();

  // The ease of new tweens (out-quad unless set).
  static void SetDefaultEase(Ease ease);
  static Ease DefaultEase();
  // The random source of shakes.
  static void SetRandomSeed(std::uint32_t seed);
  static std::mt19937& Random();

  // Kills every tween (no callbacks) and puts the default ease and the random source back (tests).
  static void Reset();

  // Hands a new tween to the manager (the factories do this).
  static void Add(const TweenPtr& tween);

 private:
  friend class Tween;
  friend class Sequence;
  static void Compact();
  // Killed tweens drop what they hold only when no callback runs and no update is under way.
  static void QueueRelease(const TweenPtr& tween);
  static void ReleaseWhenSafe();
  static std::int64_t& Overshoot();
  static int& CallbackDepth();
};

}  // namespace Engine
