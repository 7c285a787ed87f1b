// A per-address allowance of requests: a bucket of `burst` requests per client address that refills
// at `perSecond`. Memory stays bounded by the addresses seen within one refill time.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Stats {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  // perSecond 0: every request is allowed.
  RateLimiter(double perSecond, double burst);
  // Whether one more request from `address` may be served now; if so it is taken from the allowance.
  bool Allow(const std::string& address) { return Allow(address, Clock::now()); }
  bool Allow(const std::string& address, Clock::time_point now);

 private:
  struct Bucket {
    double tokens;
    Clock::time_point updated;
  };
  void Sweep(Clock::time_point now);

  const double perSecond;
  const double burst;
  std::mutex mutex;
  std::unordered_map<std::string, Bucket> buckets;
  Clock::time_point lastSweep{};
};

}  // namespace Stats
