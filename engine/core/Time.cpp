/*
 * Holds one process-wide clock that Advance moves once per frame and the getters read. Totals stay
 * in integer nanoseconds and become seconds only on the way out, so a getter's rounding never
 * feeds back into them. A new time scale takes effect at the next Advance.
 */
#include "engine/core/Time.h"
#include "engine/core/Reset.h"

#include <cmath>

namespace Engine {

namespace {
struct Clock {
  std::int64_t realNanos = 0;
  std::int64_t gameNanos = 0;
  std::int64_t lastRealDelta = 0;
  std::int64_t lastGameDelta = 0;
  std::int64_t frames = 0;
  float scale = 1;
  int fps = 30;
};
Clock clock;
}  // namespace

double Time::GameTime() { return clock.gameNanos / 1e9; }
double Time::RealTime() { return clock.realNanos / 1e9; }
std::int64_t Time::GameNanos() { return clock.gameNanos; }
std::int64_t Time::RealNanos() { return clock.realNanos; }
float Time::DeltaTime() { return static_cast<float>(clock.lastGameDelta / 1e9); }
float Time::RealDeltaTime() { return static_cast<float>(clock.lastRealDelta / 1e9); }
float Time::TimeScale() { return clock.scale; }
void Time::SetTimeScale(float scale) { clock.scale = scale < 0 ? 0 : scale; }
std::int64_t Time::FrameCount() { return clock.frames; }
int Time::TargetFrameRate() { return clock.fps; }
void Time::SetTargetFrameRate(int fps) { clock.fps = fps > 0 ? fps : 30; }
// Rounds the division up: at 30 fps it gives 33333334, so 30 frames make 1000000020 ns.
// SetTargetFrameRate keeps the divisor above zero.
std::int64_t Time::FrameStepNanos() { return (1000000000LL + clock.fps - 1) / clock.fps; }

void Time::Advance(std::int64_t realNanos) {
  // A negative step becomes a frame of zero length, which is still counted.
  if (realNanos < 0) realNanos = 0;
  std::int64_t game = clock.scale == 1 ? realNanos : std::llround(realNanos * static_cast<double>(clock.scale));
  clock.realNanos += realNanos;
  clock.gameNanos += game;
  clock.lastRealDelta = realNanos;
  clock.lastGameDelta = game;
  ++clock.frames;
}

void Time::Reset() { clock = Clock(); }

}  // namespace Engine

namespace {
// Whatever links this module is reset with it (Engine::ResetAll).
const Engine::ResetRegistration resetClock(Engine::ResetStage::Clock, "clock", [] { Engine::Time::Reset(); });
}  // namespace
