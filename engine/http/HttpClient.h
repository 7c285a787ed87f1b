// HTTP(S) requests for the game's online services, on libcurl's multi interface without threads of
// our own: the frame loop calls HttpClient::PollAll() once per frame, which moves every transfer on
// without blocking and runs completion callbacks there, on the main thread. A request asked for is
// handed to libcurl by the next poll, so that a request made while the first frame is drawn loads
// the HTTP stack only after that frame is shown.
// TLS peer and host verification are always on, against the system's authorities plus an optional
// extra authority file.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

enum class HttpOutcome {
  Success,          // an answer with a status below 400
  ConnectionError,  // no answer: refused, unreachable, TLS failure, time-out, broken transfer
  ProtocolError,    // an answer with an error status (400 and up)
};

struct HttpResponse {
  HttpOutcome outcome = HttpOutcome::ConnectionError;
  long status = 0;    // HTTP status (0 without an answer)
  std::string error;  // "" on success; the status line ("HTTP/1.1 404 Not Found") or libcurl's reason
  std::string body;   // the answer's body as received (kept for error statuses too)
  std::string url;
};

using HttpCallback = std::function<void(const HttpResponse&)>;

// What one request may set for itself.
struct HttpRequestOptions {
  // The limit on the whole request, in seconds of real time: below 0 the client's total time-out
  // (SetTotalTimeout), 0 none. The client's connect time-out never stretches it: reaching the server
  // is limited to the shorter of the two.
  double totalTimeoutSeconds = -1;
  // The limit on reaching the server (TCP and TLS), in seconds of real time: below 0 the client's
  // connect time-out (SetConnectTimeout), 0 none but the total limit. A caller that times its
  // attempts on a clock of its own says 0 for both, so that no second limit races its own.
  double connectTimeoutSeconds = -1;
};

// A request in flight. The client keeps it alive until it completes, so a caller that does not
// need to abort it may drop the handle.
class HttpRequest {
 public:
  // Ends the transfer at once. An aborted request never calls its callback (also when its answer
  // had already arrived but PollAll() has not delivered it yet). No effect once completed.
  void Abort();
  bool IsDone() const { return done; }  // completed or aborted
  bool IsAborted() const { return aborted; }
  const std::string& Url() const { return url; }

 private:
  friend class HttpClient;
  std::string url;
  HttpRequestOptions options;
  bool post = false;
  std::string contentType;
  std::string requestBody;
  std::string responseBody;
  std::string statusLine;
  HttpCallback callback;
  void* easy = nullptr;     // CURL*, owned while in flight
  void* headers = nullptr;  // curl_slist*
  char errorText[256] = {};
  bool done = false;
  bool aborted = false;
  bool tooLarge = false;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;

class HttpClient {
 public:
  // Starts a request; `callback` runs once from PollAll() when it completes (unless aborted). Only
  // http and https addresses are fetched; anything else completes as a connection error.
  static HttpRequestPtr Get(const std::string& url, HttpCallback callback, const HttpRequestOptions& options = {});
  static HttpRequestPtr Post(const std::string& url, const std::string& body, const std::string& contentType,
                             HttpCallback callback, const HttpRequestOptions& options = {});
  // A form as a POST body of FORM_CONTENT_TYPE: name=value pairs in order, joined by '&'; every
  // byte but letters, digits and "-._*" is percent-encoded, and a space is written as '+'.
  static std::string EncodeForm(const std::vector<std::pair<std::string, std::string>>& fields);
  static constexpr const char* FORM_CONTENT_TYPE = "application/x-www-form-urlencoded";

  // Moves every transfer on without blocking and delivers the completed ones (frame loop, once per
  // frame). Calls made from inside a completion callback return at once.
  static void PollAll();
  // Blocks at most `maxMillis` until a transfer has something to do (for loops that would otherwise
  // spin, e.g. a headless run waiting for an answer). Returns at once when nothing is in flight.
  static void WaitForActivity(int maxMillis);
  static int PendingCount();
  // Aborts every request in flight (none of their callbacks run).
  static void AbortAll();

  // Time-outs of new requests, in seconds (real time): reaching the server, and the whole request
  // (unless the request sets its own). Defaults 10 and 30; 0 means none.
  static void SetConnectTimeout(double seconds);
  static void SetTotalTimeout(double seconds);
  // A PEM file of further authorities trusted besides the system's ("" for none). A file that cannot
  // be read or holds no certificate is logged, and only the system's authorities are trusted.
  static void SetExtraCaFile(const std::string& path);
  // Answers longer than this are refused as a connection error (default 16 MiB).
  static void SetMaxBodyBytes(std::size_t bytes);

 private:
  friend class HttpRequest;
  static HttpRequestPtr Queue(const std::string& url, const std::string* postBody, const std::string& contentType,
                              HttpCallback callback, const HttpRequestOptions& options);
  static void Begin(const HttpRequestPtr& request);
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* request);
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* request);
  static void Release(HttpRequest& request);
};

}  // namespace Engine
