// Game time (scaled) and real time, per-frame deltas and the target frame rate. The frame loop
// advances the clock; headless runs advance it in exact integer-nanosecond steps, so that timing on
// the virtual clock is exact and repeatable.
#pragma once

#include <cstdint>

namespace Engine {

class Time {
 public:
  // Seconds since start: game time (affected by the time scale) and real time.
  static double GameTime();
  static double RealTime();
  static std::int64_t GameNanos();
  static std::int64_t RealNanos();
  // Duration of the last frame in seconds.
  static float DeltaTime();
  static float RealDeltaTime();
  static float TimeScale();
  static void SetTimeScale(float scale);
  static std::int64_t FrameCount();

  // Frames per second the loop aims at (default 30).
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  // One frame of the virtual clock at the target rate, rounded up so that N frames never fall
  // short of N / fps seconds.
  static std::int64_t FrameStepNanos();

  // Advances both clocks by one frame of `realNanos` and counts the frame.
  static void Advance(std::int64_t realNanos);
  static void Reset();
};

}  // namespace Engine
