// The play-statistics client: counts started games and escapes on the statistics server named in
// the framework settings, and fetches both counters. Plain GET requests to "https://<host>" with up
// to MAX_REQUEST_COUNT attempts each; every attempt has a time-out, and a failed one is retried
// after a wait. Time-outs and waits are timers of this component on the real clock, so they run on
// the virtual clock in tests and outlive a scene change (the manager set survives it).
// Nothing depends on the server: when it cannot be reached the callbacks never run.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Timers.h"
#include "engine/http/HttpClient.h"
#include "karv/base/SingletonBehaviour.h"
#include "karv/network/Stat.h"

namespace Karv {

class CounterAPI : public SingletonBehaviour<CounterAPI> {
 public:
  static constexpr int MAX_REQUEST_COUNT = 5;
  static constexpr double RETRY_INTERVAL = 3.0;
  // The first attempt's time-out (and wait before its retry) of the counting and the fetching requests.
  static constexpr double SEND_FIRST_INTERVAL = 10.0;
  static constexpr double STAT_FIRST_INTERVAL = 3.0;

  using BodyCallback = std::function<void(const std::string& body)>;

  // Each runs through the live instance and returns at once; callbacks run later on the main thread.
  // Without an instance the request is not made (the lookup logs it).
  static void RequestSendPlay();
  // The callback receives the body: the escaper's rank as decimal text, unchanged.
  static void RequestSendComplete(BodyCallback callback);
  static void RequestGetPlayAndComplete(std::function<void(int play, int complete)> callback);
  static void RequestGetComplate(std::function<void(int complete)> callback);
  // Sends a form and ignores the outcome: one attempt, no time-out of its own.
  static void PostRequest(const std::string& url, const std::vector<std::pair<std::string, std::string>>& form);
  // Drops every attempt waiting for its answer, every time-out and every wait before a retry. Sent
  // requests are not recalled, but their answers are ignored.
  static void StopAllRequests();

  // "https://" and the settings' host.
  static std::string GetApiPrefix();
  // Whether the settings name a server; without one nothing is asked and no callback ever runs.
  static bool HasServer();

  // Attempt number `tryCount` (from 0) of a GET of `url`, with a time-out of `retryInterval`
  // seconds; gives up silently once MAX_REQUEST_COUNT attempts are made.
  void GetRequest(const std::string& url, BodyCallback success, int tryCount, double retryInterval);

  // Requests this instance is busy with (attempts in flight and waits before a retry).
  int PendingCount() const;

  void OnDestroy() override;

 private:
  bool toldNoHost = false;
  struct Attempt {
    Engine::HttpRequestPtr request;
    Engine::TimerHandle timer;  // the time-out, then the wait before the retry
  };
  static void Get(const char* pathAndKey, double firstInterval, BodyCallback success);
  static void WithStat(const std::string& body, const std::function<void(const Stat&)>& use);
  void Finish(const std::shared_ptr<Attempt>& attempt);
  void StopAll();

  std::vector<std::shared_ptr<Attempt>> attempts;
};

}  // namespace Karv
