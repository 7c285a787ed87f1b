#include "engine/ads/Review.h"

#include "engine/ads/AdsStandIn.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
struct ReviewSwitches {
  std::string requestFailure;
  std::string launchFailure;
  double delay = 0;
  int launches = 0;
};
ReviewSwitches& Switches() {
  static ReviewSwitches switches;
  return switches;
}
}  // namespace

struct ReviewManager::State {
  bool hasInfo = false;
};

ReviewManager::ReviewManager() : state(std::make_shared<State>()) {}
ReviewManager::~ReviewManager() = default;

bool ReviewManager::HasReviewInfo() const { return state->hasInfo; }

void ReviewManager::RequestReview(Completion completion) {
  // Held weakly, so a pending step does not keep a destroyed manager's state alive: lock() then
  // fails and the completion is dropped.
  std::weak_ptr<State> weak = state;
  AdsStandIn::Schedule(Switches().delay, [weak, completion = std::move(completion)] {
    auto s = weak.lock();
    if (!s) return;
    // Read when the step completes, not when it was asked for, so a switch changed in between
    // still counts.
    const std::string error = Switches().requestFailure;
    s->hasInfo = error.empty();
    if (!error.empty()) Log::Info("Review stand-in: request failed: " + error);
    if (completion) completion(error.empty(), error);
  });
}

void ReviewManager::LaunchReview(Completion completion) {
  std::weak_ptr<State> weak = state;
  AdsStandIn::Schedule(Switches().delay, [weak, completion = std::move(completion)] {
    auto s = weak.lock();
    if (!s) return;
    std::string error = Switches().launchFailure;
    if (error.empty() && !s->hasInfo) error = "No review information: request the review flow first.";
    // Spent on failure too: after a forced launch failure the next launch needs a new request.
    s->hasInfo = false;
    if (error.empty()) {
      ++Switches().launches;
      Log::Info("Review stand-in: review flow shown");
    } else {
      Log::Info("Review stand-in: launch failed: " + error);
    }
    if (completion) completion(error.empty(), error);
  });
}

void ReviewStandIn::SetRequestFailure(const std::string& error) { Switches().requestFailure = error; }
void ReviewStandIn::SetLaunchFailure(const std::string& error) { Switches().launchFailure = error; }
void ReviewStandIn::SetDelay(double seconds) { Switches().delay = seconds < 0 ? 0 : seconds; }
int ReviewStandIn::LaunchCount() { return Switches().launches; }
void ReviewStandIn::Reset() { Switches() = ReviewSwitches(); }

}  // namespace Engine
