// HTTP in the browser: each request is a fetch() of the page (browser/js/library.js), which the
// browser's rules bound: the server must allow the page's origin (CORS), and TLS is the browser's.
// Answers arrive between frames and are delivered by the next PollAll(), on the main thread, as on
// the desktop.
#include <emscripten.h>

#include <algorithm>
#include <deque>
#include <map>

#include "engine/core/Log.h"
#include "engine/http/HttpClient.h"

extern "C" {
// Starts a fetch; its end calls web_http_done(id, ...). `timeout` in seconds (0 none).
void web_http_fetch(int id, const char* url, const char* method, const char* body, int bodyLength,
                    const char* contentType, double timeout);
void web_http_abort(int id);
}

namespace Engine {

namespace {
// Carries the id instead of the request, so an answer whose request is aborted before delivery
// finds no entry in `inFlight` and is dropped.
struct Answer {
  int id;
  HttpResponse response;
};
struct State {
  // Ids start at 1 because IdOf() answers 0 for a request that is not in flight.
  int nextId = 1;
  // An entry stays from Queue() until delivery or abort. It keeps alive a request whose caller
  // dropped the handle, and its presence decides whether an answer still counts.
  std::map<int, HttpRequestPtr> inFlight;
  std::deque<Answer> answers;
  double connectTimeout = 10, totalTimeout = 30;
  std::size_t maxBody = 16u << 20;
  bool polling = false;
};
State& S() {
  static State* state = new State();
  return *state;
}

int IdOf(const HttpRequest& request) {
  for (const auto& [id, r] : S().inFlight)
    if (r.get() == &request) return id;
  return 0;
}
}  // namespace

void HttpRequest::Abort() {
  if (done) return;
  done = true;
  aborted = true;
  callback = nullptr;
  if (int id = IdOf(*this)) {
    web_http_abort(id);
    // The map may hold the last reference, so this erase can destroy the object: no member may be
    // touched after it.
    S().inFlight.erase(id);
  }
}

HttpRequestPtr HttpClient::Get(const std::string& url, HttpCallback callback, const HttpRequestOptions& options) {
  return Queue(url, nullptr, "", std::move(callback), options);
}

HttpRequestPtr HttpClient::Post(const std::string& url, const std::string& body, const std::string& contentType,
                                HttpCallback callback, const HttpRequestOptions& options) {
  return Queue(url, &body, contentType, std::move(callback), options);
}

std::string HttpClient::EncodeForm(const std::vector<std::pair<std::string, std::string>>& fields) {
  static const char* HEX = "0123456789ABCDEF";
  std::string out;
  for (const auto& [name, value] : fields) {
    // Every field writes at least its '=', so `out` is empty only before the first one, even when
    // names are empty.
    if (!out.empty()) out += '&';
    for (const std::string* part : {&name, &value}) {
      // Unsigned, so that bytes from 0x80 up still give two indexes within HEX. The field {"a b",
      // "1&2"} becomes "a+b=1%262", as '&' is 0x26.
      for (unsigned char c : *part) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '*')
          out += static_cast<char>(c);
        else if (c == ' ') out += '+';
        else out += {'%', HEX[c >> 4], HEX[c & 15]};
      }
      if (part == &name) out += '=';
    }
  }
  return out;
}

HttpRequestPtr HttpClient::Queue(const std::string& url, const std::string* postBody, const std::string& contentType,
                                 HttpCallback callback, const HttpRequestOptions& options) {
  auto request = std::make_shared<HttpRequest>();
  request->url = url;
  request->options = options;
  request->post = postBody != nullptr;
  request->contentType = contentType;
  if (postBody) request->requestBody = *postBody;
  request->callback = std::move(callback);
  const int id = S().nextId++;
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    // The outcome and status keep their defaults, ConnectionError and 0. The answer is queued, not
    // delivered here, so the callback never runs before the caller has its handle.
    HttpResponse response;
    response.url = url;
    response.error = "only http and https addresses are fetched";
    S().inFlight[id] = request;
    S().answers.push_back({id, response});
    return request;
  }
  // Must come before Begin(), which finds the request's id by searching this map.
  S().inFlight[id] = request;
  Begin(request);
  return request;
}

void HttpClient::Begin(const HttpRequestPtr& request) {
  const int id = IdOf(*request);
  double total = request->options.totalTimeoutSeconds < 0 ? S().totalTimeout : request->options.totalTimeoutSeconds;
  double connect =
      request->options.connectTimeoutSeconds < 0 ? S().connectTimeout : request->options.connectTimeoutSeconds;
  // fetch() has one limit: the shorter of the two that are set.
  double timeout = total > 0 && connect > 0 ? std::min(total, connect) : std::max(total, connect);
  // With the default 30 and 10 the limit is 10 s; when one is 0 the maximum picks the other, and
  // two zeros stay 0, no limit.
  web_http_fetch(id, request->url.c_str(), request->post ? "POST" : "GET", request->requestBody.data(),
                 static_cast<int>(request->requestBody.size()), request->contentType.c_str(), timeout);
}

void HttpClient::PollAll() {
  State& s = S();
  if (s.polling) return;
  s.polling = true;
  // Runs until the queue is empty, so an answer queued by a callback, such as one for a refused
  // address, is delivered in this same call.
  while (!s.answers.empty()) {
    // Taken out of the queue before the callback runs, since that may add answers or clear them
    // all through AbortAll().
    Answer answer = std::move(s.answers.front());
    s.answers.pop_front();
    auto it = s.inFlight.find(answer.id);
    if (it == s.inFlight.end()) continue;  // aborted
    // Holds the request through its callback, once the map has let go of it.
    HttpRequestPtr request = it->second;
    s.inFlight.erase(it);
    // Set before the callback, so that an Abort() from inside it does nothing.
    request->done = true;
    HttpCallback callback = std::move(request->callback);
    if (callback) {
      // An exception that escaped would leave `polling` set, and every later poll would return at
      // once.
      try {
        callback(answer.response);
      } catch (const std::exception& e) {
        Log::Error(std::string("An HTTP completion failed: ") + e.what());
      }
    }
  }
  s.polling = false;
}

void HttpClient::WaitForActivity(int) {}
// Answers that have arrived but are not yet delivered count too.
int HttpClient::PendingCount() { return static_cast<int>(S().inFlight.size()); }
void HttpClient::AbortAll() {
  // A copy, because each Abort() erases from the map being walked.
  std::vector<HttpRequestPtr> all;
  for (auto& [id, r] : S().inFlight) all.push_back(r);
  for (auto& r : all) r->Abort();
  S().inFlight.clear();
  S().answers.clear();
}
void HttpClient::SetConnectTimeout(double seconds) { S().connectTimeout = seconds; }
void HttpClient::SetTotalTimeout(double seconds) { S().totalTimeout = seconds; }
void HttpClient::SetExtraCaFile(const std::string&) {}  // the browser decides whom it trusts
// Read when an answer arrives, so it also applies to requests already in flight; the time-outs are
// read when a request begins.
void HttpClient::SetMaxBodyBytes(std::size_t bytes) { S().maxBody = bytes; }
// No libcurl handle or header list is ever made here, so this and the two transfer callbacks below
// have nothing to do.
void HttpClient::Release(HttpRequest&) {}
std::size_t HttpClient::OnBody(char*, std::size_t, std::size_t, void*) { return 0; }
std::size_t HttpClient::OnHeader(char*, std::size_t, std::size_t, void*) { return 0; }

}  // namespace Engine

// A fetch ended: `status` 0 without an answer (then `error` says why).
extern "C" EMSCRIPTEN_KEEPALIVE void web_http_done(int id, int status, const char* body, int length, const char* error,
                                                   const char* statusText) {
  using namespace Engine;
  auto it = S().inFlight.find(id);
  // The request was aborted while its fetch was still running.
  if (it == S().inFlight.end()) return;
  HttpResponse response;
  response.url = it->second->Url();
  response.status = status;
  if (status == 0) {
    response.outcome = HttpOutcome::ConnectionError;
    response.error = error;
  } else if (static_cast<std::size_t>(length) > S().maxBody) {
    response.outcome = HttpOutcome::ConnectionError;
    response.error = "the answer is larger than " + std::to_string(S().maxBody) + " bytes";
  } else {
    response.body.assign(body, length);
    response.outcome = status < 400 ? HttpOutcome::Success : HttpOutcome::ProtocolError;
    // A 404 with the text "Not Found" reads "HTTP 404 Not Found"; the body is kept as well.
    if (status >= 400) response.error = "HTTP " + std::to_string(status) + " " + statusText;
  }
  // Only queued: the entry stays in `inFlight` until PollAll() runs the callback.
  S().answers.push_back({id, std::move(response)});
}
