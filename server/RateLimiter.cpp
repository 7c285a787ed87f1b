/*
 * Buckets are refilled lazily, from the time passed since their last request, so no timer runs.
 * Allow holds the mutex throughout, Sweep included.
 */
#include "server/RateLimiter.h"

#include <algorithm>

namespace Stats {

RateLimiter::RateLimiter(double perSecond, double burst) : perSecond(perSecond), burst(std::max(1.0, burst)) {}

bool RateLimiter::Allow(const std::string& address, Clock::time_point now) {
  if (perSecond <= 0) return true;
  std::lock_guard<std::mutex> lock(mutex);
  Sweep(now);
  auto [it, fresh] = buckets.try_emplace(address, Bucket{burst, now});
  Bucket& bucket = it->second;
  if (!fresh) {
    const double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
    // With perSecond 10 and burst 60, an empty bucket holds 5 tokens after half a second, and
    // never more than 60.
    bucket.tokens = std::min(burst, bucket.tokens + std::max(0.0, elapsed) * perSecond);
    bucket.updated = now;
  }
  if (bucket.tokens < 1.0) return false;
  bucket.tokens -= 1.0;
  return true;
}

// A bucket that has had time to fill up again is the same as none: dropping it forgets nothing.
void RateLimiter::Sweep(Clock::time_point now) {
  // Allow has already returned for a rate of 0, so this division is sound: 60 / 10 gives 6
  // seconds.
  const auto refill = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(burst / perSecond));
  if (now - lastSweep < std::max<Clock::duration>(refill, std::chrono::seconds(1))) return;
  lastSweep = now;
  std::erase_if(buckets, [&](const auto& entry) { return now - entry.second.updated >= refill; });
}

}  // namespace Stats
