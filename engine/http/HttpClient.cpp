#include "engine/http/HttpClient.h"
#include "engine/core/Reset.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstdio>
#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

namespace Engine {

namespace {

// libcurl and the TLS, authentication and directory libraries under it are loaded by the first
// request, not before main: most runs never make one. OpenSSL's own functions are needed only to
// trust extra authorities.
#define LOADED_CURL_FUNCTIONS(X)                                                                                    \
  X(global_init)                                                                                                    \
  X(easy_init) X(easy_cleanup) X(easy_setopt) X(easy_getinfo) X(easy_strerror) X(slist_append) X(slist_free_all)    \
      X(multi_init) X(multi_cleanup) X(multi_add_handle) X(multi_remove_handle) X(multi_perform) X(multi_info_read) \
          X(multi_poll)
#define LOADED_TLS_FUNCTIONS(X) X(SSL_CTX_get_cert_store)
#define LOADED_CRYPTO_FUNCTIONS(X) X(X509_STORE_add_cert) X(X509_free) X(PEM_read_X509) X(ERR_clear_error)

struct CurlFunctions {
#define LOADED_CURL_MEMBER(name) decltype(&::curl_##name) name = nullptr;
  LOADED_CURL_FUNCTIONS(LOADED_CURL_MEMBER)
#undef LOADED_CURL_MEMBER
};
struct OpenSslFunctions {
#define LOADED_SSL_MEMBER(name) decltype(&::name) name = nullptr;
  LOADED_TLS_FUNCTIONS(LOADED_SSL_MEMBER)
  LOADED_CRYPTO_FUNCTIONS(LOADED_SSL_MEMBER)
#undef LOADED_SSL_MEMBER
};

// Filled once their libraries are loaded: curl's before any transfer exists, OpenSSL's before any
// extra authority is read.
CurlFunctions curl;
OpenSslFunctions ssl;

bool LoadCurl(std::string& problem) {
  static SharedLibrary library;
  static bool loaded = false;
  if (loaded) return true;
  bool found = library.Open({"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"});
#define LOADED_FIND(name) found = found && library.Find("curl_" #name, curl.name);
  LOADED_CURL_FUNCTIONS(LOADED_FIND)
#undef LOADED_FIND
  if (!found) {
    problem = "the HTTP library cannot be loaded (" + library.Problem() + ")";
    return false;
  }
  curl.global_init(CURL_GLOBAL_DEFAULT);
  loaded = true;
  return true;
}

bool LoadOpenSsl(std::string& problem) {
  static SharedLibrary tls, crypto;
  static bool loaded = false;
  if (loaded) return true;
  bool found = tls.Open({"libssl.so.3", "libssl.so"});
#define LOADED_FIND(name) found = found && tls.Find(#name, ssl.name);
  LOADED_TLS_FUNCTIONS(LOADED_FIND)
#undef LOADED_FIND
  found = found && crypto.Open({"libcrypto.so.3", "libcrypto.so"});
#define LOADED_FIND(name) found = found && crypto.Find(#name, ssl.name);
  LOADED_CRYPTO_FUNCTIONS(LOADED_FIND)
#undef LOADED_FIND
  if (!found) {
    problem = "OpenSSL cannot be loaded (" + (tls.Problem().empty() ? crypto.Problem() : tls.Problem()) + ")";
    return false;
  }
  loaded = true;
  return true;
}

struct State {
  CURLM* multi = nullptr;  // made by the first request
  std::map<CURL*, HttpRequestPtr> inFlight;
  std::vector<HttpRequestPtr> queued;     // asked for, handed to libcurl by the next poll
  std::vector<HttpRequestPtr> unstarted;  // failed before reaching libcurl; delivered by the poll that tried
  long connectTimeoutMs = 10000;
  long totalTimeoutMs = 30000;
  std::size_t maxBodyBytes = 16u * 1024u * 1024u;
  std::string extraCaFile;
  std::vector<X509*> extraAuthorities;
  bool polling = false;
  // Connections made under other trust must not be reused: the connection cache is dropped as soon
  // as nothing is in flight, and until then new requests open connections of their own.
  bool trustChanged = false;
};

State& S() {
  // Never destroyed: requests may still be held by static managers when the program ends.
  static State* state = new State();
  return *state;
}

// The multi handle, made (with libcurl loaded) by the first request; nullptr and the reason in
// `problem` when libcurl cannot be loaded.
CURLM* Multi(State& s, std::string& problem) {
  if (s.multi == nullptr && LoadCurl(problem)) {
    s.multi = curl.multi_init();
    if (s.multi == nullptr) problem = "libcurl cannot start";
  }
  return s.multi;
}

void DropConnectionsWhenIdle(State& s) {
  if (!s.trustChanged || !s.inFlight.empty() || s.polling) return;
  if (s.multi != nullptr) curl.multi_cleanup(s.multi);
  s.multi = nullptr;  // the next request makes a fresh one
  s.trustChanged = false;
}

long ToMillis(double seconds) {
  if (!(seconds > 0.0)) return 0;
  return seconds > 86400.0 ? 86400000L : static_cast<long>(seconds * 1000.0 + 0.5);
}

// Adds the extra authorities to the store that libcurl has already filled with the system's ones
// (setting a CA file on libcurl would replace those instead).
CURLcode AddAuthorities(CURL*, void* sslContext, void*) {
  X509_STORE* store = ssl.SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
  for (X509* cert : S().extraAuthorities) {
    if (ssl.X509_STORE_add_cert(store, cert) != 1) ssl.ERR_clear_error();  // already there
  }
  return CURLE_OK;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

std::size_t HttpClient::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* request = static_cast<HttpRequest*>(user);
  const std::size_t bytes = size * count;
  if (request->responseBody.size() + bytes > S().maxBodyBytes) {
    request->tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  request->responseBody.append(data, bytes);
  return bytes;
}

std::size_t HttpClient::OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* request = static_cast<HttpRequest*>(user);
  const std::size_t bytes = size * count;
  // Keep the last status line (after redirects and "100 Continue") for the error text.
  if (bytes >= 5 && std::string_view(data, 5) == "HTTP/") {
    request->statusLine = Trimmed(std::string(data, bytes));
  }
  return bytes;
}

void HttpClient::Release(HttpRequest& request) {
  if (request.easy != nullptr) {
    CURL* easy = static_cast<CURL*>(request.easy);
    curl.multi_remove_handle(S().multi, easy);
    curl.easy_cleanup(easy);
    request.easy = nullptr;
  }
  if (request.headers != nullptr) {
    curl.slist_free_all(static_cast<curl_slist*>(request.headers));
    request.headers = nullptr;
  }
}

HttpRequestPtr HttpClient::Queue(const std::string& url, const std::string* postBody, const std::string& contentType,
                                 HttpCallback callback, const HttpRequestOptions& options) {
  auto request = std::make_shared<HttpRequest>();
  request->url = url;
  request->callback = std::move(callback);
  request->options = options;
  request->post = postBody != nullptr;
  if (postBody != nullptr) request->requestBody = *postBody;
  request->contentType = contentType;
  S().queued.push_back(request);
  return request;
}

void HttpClient::Begin(const HttpRequestPtr& request) {
  State& s = S();
  DropConnectionsWhenIdle(s);
  const std::string& url = request->url;
  const HttpRequestOptions& options = request->options;
  std::string problem;
  CURL* easy = Multi(s, problem) != nullptr ? curl.easy_init() : nullptr;
  request->easy = easy;
  if (easy == nullptr) {
    // Delivered as a failure on the next poll, like any other.
    if (problem.empty()) problem = "the request could not be started";
    Log::Error("HTTP request to " + url + " cannot be created: " + problem);
  }
  if (easy != nullptr) {
    curl.easy_setopt(easy, CURLOPT_URL, request->url.c_str());
    curl.easy_setopt(easy, CURLOPT_PRIVATE, request.get());
    curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure request stays secure when it is redirected.
    const bool secure = url.compare(0, 8, "https://") == 0;
    curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (s.trustChanged) {
      curl.easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
      curl.easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    }
    if (!s.extraAuthorities.empty()) curl.easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, AddAuthorities);
    const long totalMs = options.totalTimeoutSeconds < 0 ? s.totalTimeoutMs : ToMillis(options.totalTimeoutSeconds);
    // libcurl reads a connect limit of 0 as its own default of 300 s, not as "none": "none" is a day.
    constexpr long NO_CONNECT_LIMIT_MS = 24L * 3600 * 1000;
    long connectMs = options.connectTimeoutSeconds < 0 ? s.connectTimeoutMs : ToMillis(options.connectTimeoutSeconds);
    if (totalMs > 0 && (connectMs == 0 || connectMs > totalMs)) connectMs = totalMs;
    if (connectMs == 0) connectMs = NO_CONNECT_LIMIT_MS;
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, totalMs);
    curl.easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClient::OnBody);
    curl.easy_setopt(easy, CURLOPT_WRITEDATA, request.get());
    curl.easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpClient::OnHeader);
    curl.easy_setopt(easy, CURLOPT_HEADERDATA, request.get());
    curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, request->errorText);
    if (request->post) {
      curl.easy_setopt(easy, CURLOPT_POST, 1L);
      curl.easy_setopt(easy, CURLOPT_POSTFIELDS, request->requestBody.data());
      curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->requestBody.size()));
      curl_slist* headers = nullptr;
      const std::string& type = request->contentType;
      if (!type.empty() && type.find_first_of("\r\n") == std::string::npos) {
        headers = curl.slist_append(headers, ("Content-Type: " + type).c_str());
      }
      // libcurl would otherwise wait for "100 Continue" on larger bodies.
      headers = curl.slist_append(headers, "Expect:");
      request->headers = headers;
      curl.easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    }
    if (curl.multi_add_handle(s.multi, easy) != CURLM_OK) {
      Log::Error("HTTP request to " + url + " cannot be started");
      curl.easy_cleanup(easy);
      request->easy = nullptr;
      problem = "the request could not be started";
    }
  }
  if (request->easy == nullptr) {
    // Nothing to transfer: delivered as a failure by the poll that tried.
    std::snprintf(request->errorText, sizeof request->errorText, "%s", problem.c_str());
    s.unstarted.push_back(request);
    return;
  }
  s.inFlight.emplace(easy, request);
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
  auto append = [](std::string& out, const std::string& text) {
    for (unsigned char c : text) {
      bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                   c == '_' || c == '*';
      if (plain) out += static_cast<char>(c);
      else if (c == ' ') out += '+';
      else {
        out += '%';
        out += HEX[c >> 4];
        out += HEX[c & 15];
      }
    }
  };
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out += '&';
    append(out, name);
    out += '=';
    append(out, value);
  }
  return out;
}

void HttpRequest::Abort() {
  if (done) return;
  done = true;
  aborted = true;
  callback = nullptr;
  State& s = S();
  HttpRequestPtr keep;  // this object may be owned only by the client
  if (auto it = s.inFlight.find(static_cast<CURL*>(easy)); easy != nullptr && it != s.inFlight.end()) {
    keep = it->second;
    s.inFlight.erase(it);
  }
  for (auto* list : {&s.queued, &s.unstarted}) {
    for (auto it = list->begin(); it != list->end(); ++it) {
      if (it->get() == this) {
        keep = *it;
        list->erase(it);
        break;
      }
    }
  }
  HttpClient::Release(*this);
}

void HttpClient::PollAll() {
  State& s = S();
  if (s.polling) return;
  // Most frames have nothing in flight, and until the first request libcurl is not even loaded.
  if (s.inFlight.empty() && s.unstarted.empty() && s.queued.empty()) return;
  // Requests asked for since the last poll (also by its callbacks) reach libcurl now.
  std::vector<HttpRequestPtr> asked = std::move(s.queued);
  s.queued.clear();
  for (const HttpRequestPtr& request : asked) Begin(request);
  s.polling = true;
  int running = 0;
  if (!s.inFlight.empty()) curl.multi_perform(s.multi, &running);

  // Gather first: callbacks may start, abort or poll requests, which changes the multi handle.
  std::vector<std::pair<HttpRequestPtr, CURLcode>> finished;
  int left = 0;
  while (CURLMsg* message = s.inFlight.empty() ? nullptr : curl.multi_info_read(s.multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    auto it = s.inFlight.find(message->easy_handle);
    if (it == s.inFlight.end()) continue;
    finished.emplace_back(it->second, message->data.result);
    s.inFlight.erase(it);
  }
  // Requests that never reached libcurl fail here.
  for (auto& request : s.unstarted) finished.emplace_back(request, CURLE_FAILED_INIT);
  s.unstarted.clear();

  for (auto& [request, code] : finished) {
    if (request->aborted) continue;
    HttpResponse response;
    response.url = request->url;
    if (request->easy != nullptr) {
      curl.easy_getinfo(static_cast<CURL*>(request->easy), CURLINFO_RESPONSE_CODE, &response.status);
    }
    if (code == CURLE_OK) {
      response.body = std::move(request->responseBody);
      if (response.status >= 400) {
        response.outcome = HttpOutcome::ProtocolError;
        response.error =
            request->statusLine.empty() ? "HTTP error " + std::to_string(response.status) : request->statusLine;
      } else {
        response.outcome = HttpOutcome::Success;
      }
    } else {
      response.outcome = HttpOutcome::ConnectionError;
      response.status = 0;
      if (request->tooLarge) {
        response.error = "the answer is larger than " + std::to_string(s.maxBodyBytes) + " bytes";
      } else {
        response.error = request->errorText[0] != '\0' ? request->errorText : curl.easy_strerror(code);
      }
    }
    Release(*request);
    request->done = true;
    HttpCallback callback = std::move(request->callback);
    request->callback = nullptr;
    if (callback) callback(response);
  }
  s.polling = false;
  DropConnectionsWhenIdle(s);
}

void HttpClient::WaitForActivity(int maxMillis) {
  State& s = S();
  if (s.inFlight.empty() || !s.unstarted.empty() || !s.queued.empty() || maxMillis <= 0) return;
  curl.multi_poll(s.multi, nullptr, 0, maxMillis, nullptr);
}

int HttpClient::PendingCount() {
  const State& s = S();
  return static_cast<int>(s.inFlight.size() + s.unstarted.size() + s.queued.size());
}

void HttpClient::AbortAll() {
  std::vector<HttpRequestPtr> all;
  for (auto& [easy, request] : S().inFlight) all.push_back(request);
  for (auto& request : S().unstarted) all.push_back(request);
  for (auto& request : S().queued) all.push_back(request);
  for (auto& request : all) request->Abort();
}

void HttpClient::SetConnectTimeout(double seconds) { S().connectTimeoutMs = ToMillis(seconds); }
void HttpClient::SetTotalTimeout(double seconds) { S().totalTimeoutMs = ToMillis(seconds); }
void HttpClient::SetMaxBodyBytes(std::size_t bytes) { S().maxBodyBytes = bytes; }

void HttpClient::SetExtraCaFile(const std::string& path) {
  State& s = S();
  for (X509* cert : s.extraAuthorities) ssl.X509_free(cert);
  s.extraAuthorities.clear();
  s.extraCaFile = path;
  s.trustChanged = true;
  DropConnectionsWhenIdle(s);
  if (path.empty()) return;
  std::string problem;
  if (!LoadOpenSsl(problem)) {
    Log::Error("Extra certificate authority file " + path + " cannot be read: " + problem +
               "; only the system's authorities are trusted");
    return;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    Log::Error("Extra certificate authority file " + path +
               " cannot be read; only the system's authorities are trusted");
    return;
  }
  while (X509* cert = ssl.PEM_read_X509(file, nullptr, nullptr, nullptr)) s.extraAuthorities.push_back(cert);
  std::fclose(file);
  ssl.ERR_clear_error();  // the read that ended the loop
  if (s.extraAuthorities.empty()) {
    Log::Error("Extra certificate authority file " + path +
               " holds no PEM certificate; only the system's authorities are trusted");
  }
}

}  // namespace Engine

namespace {
// Whatever links this module is reset with it (Engine::ResetAll).
const Engine::ResetRegistration resetHttp(Engine::ResetStage::Services, "http", [] { Engine::HttpClient::AbortAll(); });
}  // namespace
