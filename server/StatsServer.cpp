/*
 * Answers counting and reading requests over HTTP or HTTPS and turns each outcome into a status
 * code. Bind has to succeed first: it builds the server, sets its limits and handlers and takes
 * the port; Run then serves until Stop. A request passes the size checks, then its route; counting
 * also passes the rate limiter before the room is looked up and the store is called. A store that
 * gives nothing becomes a 503. Handlers run on the threads of a pool, so the store and the limiter
 * are used by several at once.
 */
#include "server/StatsServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <chrono>

#include "server/ServerLog.h"

namespace Stats {

namespace {

// Well above anything the game sends, well below what would let a client make us hold much.
constexpr std::size_t MAX_TARGET = 2048;
// Compared with the name and value of one header together; exactly 4096 bytes still pass.
constexpr std::size_t MAX_HEADER = 4096;
constexpr std::size_t MAX_HEADERS_TOTAL = 16384;
constexpr std::size_t MAX_LOGGED = 200;

// no-store matters beyond freshness: a /play answered from a cache would never reach the store and
// so would not be counted.
void Answer(httplib::Response& response, int status, const std::string& body,
            const char* type = "text/plain; charset=utf-8") {
  response.status = status;
  response.set_header("Cache-Control", "no-store");
  response.set_content(body, type);
}

// Request text is the client's: control characters could forge log lines.
std::string Printable(const std::string& text) {
  // Cut by bytes before the loop, so 250 bytes become 200 and three dots. The unsigned char keeps
  // bytes from 0x80 up out of the test for control characters, and UTF-8 text passes unchanged.
  std::string out;
  for (unsigned char c : text.substr(0, MAX_LOGGED)) out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  if (text.size() > MAX_LOGGED) out += "...";
  return out;
}

// An upper wish only; the system may cap the queue lower.
constexpr int LISTEN_BACKLOG = 1024;

// Only SO_REUSEADDR: a second server on a port in use must fail rather than share it.
void SetSocketOptions(int socket) {
  // Lets a restarted server take its port again while old connections still linger in TIME_WAIT.
  int yes = 1;
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

}  // namespace

StatsServer::StatsServer(const ServerOptions& options, Store& store)
    : options(options),
      store(store),
      rooms(options.rooms.begin(), options.rooms.end()),
      limiter(options.rateLimit, options.rateBurst) {}

// Defined here because destroying the unique_ptr needs the complete httplib::Server, which the
// header only declares.
StatsServer::~StatsServer() = default;

// Everything is configured before the port is taken, so that the first connection already meets
// the limits and handlers.
bool StatsServer::Bind(std::string& error) {
  if (options.plainHttp) {
    http = std::make_unique<httplib::Server>();
  } else {
    http = std::make_unique<httplib::SSLServer>(options.certFile.c_str(), options.keyFile.c_str());
  }
  if (!http->is_valid()) {
    error = "cannot use the certificate " + options.certFile + " with the key " + options.keyFile;
    return false;
  }
  const int threads = options.threads;
  // The library owns and deletes the queue. It calls this later, when serving starts, so the count
  // is captured by value.
  http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  http->set_socket_options([this](int socket) {
    // Runs inside the bind calls below, in place of the library's default socket options; the
    // descriptor is kept for the second listen at the end.
    SetSocketOptions(socket);
    listeningSocket = socket;
  });
  // Answers are written in pieces; Nagle's algorithm would hold the last one for the client's
  // delayed acknowledgement.
  http->set_tcp_nodelay(true);
  http->set_keep_alive_max_count(100000);
  // A kept-alive connection occupies a pool thread even while idle, so a silent client must give
  // it back soon.
  http->set_keep_alive_timeout(5);
  http->set_read_timeout(5);
  http->set_write_timeout(5);
  http->set_payload_max_length(0);

  // Runs before a route is chosen; Handled sends the answer set here and skips the handlers, so an
  // oversized request costs neither a rate token nor a store call.
  http->set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
    if (request.target.size() > MAX_TARGET) {
      Answer(response, 414, "request line too long\n");
      return httplib::Server::HandlerResponse::Handled;
    }
    std::size_t total = 0;
    for (const auto& [name, value] : request.headers) {
      total += name.size() + value.size();
      // Both limits are needed: five headers of 3500 bytes each pass singly, but the fifth brings
      // the total to 17500 and is refused.
      if (name.size() + value.size() > MAX_HEADER || total > MAX_HEADERS_TOTAL) {
        Answer(response, 431, "request header too large\n");
        return httplib::Server::HandlerResponse::Handled;
      }
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  http->Get("/play", [this](const httplib::Request& q, httplib::Response& r) { Count(q, r, Counter::Play); });
  http->Get("/complete", [this](const httplib::Request& q, httplib::Response& r) { Count(q, r, Counter::Complete); });
  http->Get("/stat", [this](const httplib::Request& q, httplib::Response& r) { Stat(q, r); });
  http->Get("/health", [this](const httplib::Request&, httplib::Response& r) {
    if (this->store.Ping()) Answer(r, 200, "ok\n");
    else Answer(r, 503, "store unavailable\n");
  });
  // The client learns only that something failed; the exception's text goes to the log.
  http->set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr ep) {
    try {
      if (ep) std::rethrow_exception(ep);
    } catch (const std::exception& e) {
      ServerLog::Error(std::string("request failed: ") + e.what());
    } catch (...) {
      ServerLog::Error("request failed");
    }
    Answer(response, 500, "internal error\n");
  });
  // Decided once, at Bind: without debug logging no logger is installed and requests pay nothing
  // for it.
  if (ServerLog::Enabled(LogLevel::Debug)) {
    http->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
      ServerLog::Debug(ClientAddress(request) + " " + Printable(request.method) + " " + Printable(request.target) +
                       " " + std::to_string(response.status));
    });
  }

  // Port 0 asks the system for a free one, which Port() then reports. A failed bind leaves port at
  // 0 or makes it negative, so one check below covers both ways.
  if (options.port == 0) {
    port = http->bind_to_any_port(options.listenAddress);
  } else if (http->bind_to_port(options.listenAddress, options.port)) {
    port = options.port;
  }
  if (port <= 0) {
    error = "cannot listen on " + options.listenAddress + " port " + std::to_string(options.port);
    return false;
  }
  // The library listens with a backlog of 5, so that a burst of new clients would see dropped
  // connection attempts and retry a second later; listening again only lengthens the queue.
  if (listeningSocket >= 0) listen(listeningSocket, LISTEN_BACKLOG);
  return true;
}

// Needs a successful Bind; before it there is no server object.
bool StatsServer::Run() { return http->listen_after_bind(); }

void StatsServer::Stop() {
  if (http) http->stop();
}

// Checks from cheap to specific: exactly one id, a valid form, then a configured room. The result
// points into rooms, which is const and lives as long as the server, so it stays valid after the
// local id is gone.
const std::string* StatsServer::Room(const httplib::Request& request, httplib::Response& response) const {
  // A missing id counts 0 and a repeated one, as in id=a&id=b, counts 2; both are refused rather
  // than one being picked.
  if (request.get_param_value_count("id") != 1) {
    Answer(response, 400, "one id wanted\n");
    return nullptr;
  }
  const std::string id = request.get_param_value("id");
  if (!IsValidRoomId(id)) {
    Answer(response, 400, "bad id\n");
    return nullptr;
  }
  auto it = rooms.find(id);
  if (it == rooms.end()) {
    Answer(response, 404, "unknown id\n");
    return nullptr;
  }
  return &*it;
}

// With a header of "a, b" the answer is "b", trimmed of spaces. An absent header or a blank last
// part falls back to the peer's own address.
std::string StatsServer::ClientAddress(const httplib::Request& request) const {
  if (options.trustProxy) {
    // The proxy appends the address it saw last; what comes before is the client's to write.
    const std::string forwarded = request.get_header_value("X-Forwarded-For");
    const auto comma = forwarded.rfind(',');
    const std::string last = comma == std::string::npos ? forwarded : forwarded.substr(comma + 1);
    const auto first = last.find_first_not_of(' ');
    if (first != std::string::npos) return last.substr(first, last.find_last_not_of(' ') - first + 1);
  }
  return request.remote_addr;
}

// The limiter is asked before the id is looked at, so requests with bad ids use up the client's
// allowance too.
void StatsServer::Count(const httplib::Request& request, httplib::Response& response, Counter counter) {
  if (!limiter.Allow(ClientAddress(request))) {
    response.set_header("Retry-After", "1");
    Answer(response, 429, "too many requests\n");
    return;
  }
  const std::string* room = Room(request, response);
  if (room == nullptr) return;
  const auto value = store.Add(*room, counter);
  if (!value) {
    Answer(response, 503, "store unavailable\n");
    return;
  }
  // The game shows the rank as it comes: bare digits.
  Answer(response, 200, std::to_string(*value));
}

// Not rate limited. The JSON is put together by hand, which works without escaping because both
// values are integers.
void StatsServer::Stat(const httplib::Request& request, httplib::Response& response) {
  const std::string* room = Room(request, response);
  if (room == nullptr) return;
  const auto counts = store.Read(*room);
  if (!counts) {
    Answer(response, 503, "store unavailable\n");
    return;
  }
  Answer(response, 200,
         "{\"play\": " + std::to_string(counts->play) + ", \"complete\": " + std::to_string(counts->complete) + "}",
         "application/json");
}

}  // namespace Stats
