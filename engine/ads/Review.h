// The in-app review service's stand-in: request a review flow, then launch it with what the request
// obtained. Each step completes on a later frame with success, or failure and an error text, as the
// switches say; nothing is shown, since the store's own rating sheet does not exist here.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Engine {

class ReviewManager {
 public:
  using Completion = std::function<void(bool ok, const std::string& error)>;

  ReviewManager();
  ~ReviewManager();  // completions still on their way are dropped
  ReviewManager(const ReviewManager&) = delete;
  ReviewManager& operator=(const ReviewManager&) = delete;

  // Obtains the review information that LaunchReview needs.
  void RequestReview(Completion completion);
  // Launches the flow; fails without a successful RequestReview first. The information is used up.
  void LaunchReview(Completion completion);
  bool HasReviewInfo() const;

 private:
  struct State;
  std::shared_ptr<State> state;
};

class ReviewStandIn {
 public:
  // Requests (or launches) fail with this error text; "" makes them succeed again.
  static void SetRequestFailure(const std::string& error);
  static void SetLaunchFailure(const std::string& error);
  // Seconds (real time) each step takes (default 0: the next frame).
  static void SetDelay(double seconds);
  // Launches that succeeded since the last Reset (tests).
  static int LaunchCount();
  static void Reset();
};

}  // namespace Engine
