/*
 * Sends counting and fetching requests that retry on failure, each attempt being held in a list
 * until it is over. The static calls reach the live instance through Get, which builds the address
 * and starts GetRequest at attempt 0; a time-out or a failed answer leads to GetRequest with the
 * next number. The list owns the attempts and the callbacks hold weak pointers, so the late answer
 * of a removed attempt is ignored. PostRequest stands apart: it is sent once and is not in the
 * list, so StopAll does not reach it.
 */
#include "karv/network/CounterAPI.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "karv/settings/KarvSettingManager.h"

namespace Karv {

using Engine::HttpClient;
using Engine::HttpOutcome;
using Engine::HttpResponse;
namespace Log = Engine::Log;
using Engine::TimerClock;
using Engine::Timers;

void CounterAPI::RequestSendPlay() {
  Get("/play?id=", SEND_FIRST_INTERVAL, [](const std::string&) {});
}

void CounterAPI::RequestSendComplete(BodyCallback callback) {
  Get("/complete?id=", SEND_FIRST_INTERVAL, std::move(callback));
}

void CounterAPI::RequestGetPlayAndComplete(std::function<void(int play, int complete)> callback) {
  Get("/stat?id=", STAT_FIRST_INTERVAL, [callback = std::move(callback)](const std::string& body) {
    WithStat(body, [&](const Stat& stat) { callback(stat.play, stat.complete); });
  });
}

void CounterAPI::RequestGetComplate(std::function<void(int complete)> callback) {
  Get("/stat?id=", STAT_FIRST_INTERVAL, [callback = std::move(callback)](const std::string& body) {
    WithStat(body, [&](const Stat& stat) { callback(stat.complete); });
  });
}

void CounterAPI::WithStat(const std::string& body, const std::function<void(const Stat&)>& use) {
  Stat stat;
  std::string error;
  // The transfer itself succeeded, so an unreadable body is not asked for again: the callback just
  // does not run.
  if (!Stat::FromJson(body, stat, error)) {
    Log::Warning("CounterAPI: the statistics answer is ignored (" + error + ")");
    return;
  }
  use(stat);
}

void CounterAPI::PostRequest(const std::string& url, const std::vector<std::pair<std::string, std::string>>& form) {
  Engine::HttpRequestOptions options;
  options.totalTimeoutSeconds = 0;
  HttpClient::Post(
      url, HttpClient::EncodeForm(form), HttpClient::FORM_CONTENT_TYPE, [](const HttpResponse&) {}, options);
}

std::string CounterAPI::GetApiPrefix() { return "https://" + KarvSettingManager::GetSettings().host; }

bool CounterAPI::HasServer() { return !KarvSettingManager::GetSettings().host.empty(); }

// The id goes into the address as the settings hold it: it is the game's own, never the player's.
void CounterAPI::Get(const char* pathAndKey, double firstInterval, BodyCallback success) {
  CounterAPI* api = Instance();
  if (!api) return;
  // A build whose settings name no server counts nothing: said once a run, never tried five times.
  if (!HasServer()) {
    if (!api->toldNoHost)
      Log::Info("CounterAPI: no statistics server is set (settings host is empty); nothing is counted");
    api->toldNoHost = true;
    return;
  }
  api->GetRequest(GetApiPrefix() + pathAndKey + KarvSettingManager::GetSettings().id, std::move(success), 0,
                  firstInterval);
}

void CounterAPI::GetRequest(const std::string& url, BodyCallback success, int tryCount, double retryInterval) {
  // Numbers 0 to 4 are sent and 5 returns here. A counting request that gets no answer at all ends
  // after 10 + 4 x 3 = 22 seconds, a fetching one after 5 x 3 = 15.
  if (tryCount >= MAX_REQUEST_COUNT) return;
  auto attempt = std::make_shared<Attempt>();
  attempts.push_back(attempt);
  std::weak_ptr<Attempt> weak = attempt;
  auto retry = [this, url, success, tryCount] { GetRequest(url, success, tryCount + 1, RETRY_INTERVAL); };

  // The time-out is ours, on the game's clock, not the HTTP client's real-time one.
  attempt->timer = Timers::After(
      *this, retryInterval,
      [this, weak, retry, url] {
        auto timedOut = weak.lock();
        if (!timedOut) return;
        if (timedOut->request) timedOut->request->Abort();
        Log::Warning("CounterAPI: " + url + ": no answer in time");
        // Off the list before the retry adds its own attempt, so PendingCount does not count the
        // request twice.
        Finish(timedOut);
        retry();
      },
      TimerClock::Real);

  Engine::HttpRequestOptions options;
  options.totalTimeoutSeconds = 0;
  options.connectTimeoutSeconds = 0;
  attempt->request = HttpClient::Get(
      url,
      [this, weak, retry, success, url, retryInterval](const HttpResponse& response) {
        auto done = weak.lock();
        if (!done) return;
        // The time-out ends with the answer, so that it cannot also retry while we wait below.
        done->timer.Cancel();
        if (response.outcome == HttpOutcome::Success) {
          // Finished before the callback runs, so a callback that reads PendingCount or stops all
          // requests no longer meets this attempt.
          Finish(done);
          success(response.body);
          return;
        }
        Log::Warning("CounterAPI: " + url + ": " + response.error);
        // The attempt stays on the list during the wait, so PendingCount still counts it and
        // StopAll can cancel the retry. The fifth failure waits too, and the call after it returns
        // without sending.
        done->timer = Timers::After(
            *this, retryInterval,
            [this, weak, retry] {
              if (auto waited = weak.lock()) Finish(waited);
              retry();
            },
            TimerClock::Real);
      },
      options);
}

void CounterAPI::Finish(const std::shared_ptr<Attempt>& attempt) { std::erase(attempts, attempt); }

int CounterAPI::PendingCount() const { return static_cast<int>(attempts.size()); }

void CounterAPI::StopAllRequests() {
  if (CounterAPI* api = RecordedInstance()) api->StopAll();
}

void CounterAPI::StopAll() {
  // The loop runs over its own list, so a change to attempts during an Abort cannot upset it; when
  // that list goes out of scope, the weak pointers left in the callbacks expire.
  auto stopping = std::move(attempts);
  attempts.clear();
  for (auto& attempt : stopping) {
    if (attempt->request) attempt->request->Abort();
    attempt->timer.Cancel();
  }
}

// Every callback of a transfer refers to this component: none may outlive it.
void CounterAPI::OnDestroy() {
  StopAll();
  SingletonBehaviour::OnDestroy();
}

ENGINE_REGISTER_COMPONENT(CounterAPI);

}  // namespace Karv
