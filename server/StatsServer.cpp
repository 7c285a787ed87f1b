/*
 * Turns HTTP requests into reads and changes of the per-room counts. A request enters at Serve,
 * which checks the method and picks a handler by path; the handler settles the room and then hands
 * the responder to the store's callback. The answer may therefore be sent after the handler has
 * returned, on another thread, so callbacks own what they need and do not touch the request. Rooms
 * and options are fixed at construction.
 */
#include "server/StatsServer.h"

#include "server/ServerLog.h"

namespace Stats {

namespace {

constexpr std::size_t MAX_LOGGED = 200;

HttpReply Unavailable() { return {503, "store unavailable\n"}; }

// Request text is the client's: control characters could forge log lines.
std::string Printable(std::string_view text) {
  std::string out;
  // Bytes are compared unsigned, so those from 0x80 up, as in UTF-8, pass unchanged; "a\nb"
  // becomes "a?b".
  for (unsigned char c : text.substr(0, MAX_LOGGED)) out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
  if (text.size() > MAX_LOGGED) out += "...";
  return out;
}

}  // namespace

// The members are built in declaration order with http last, so the state Serve uses exists before
// the server that calls it and is destroyed after it.
StatsServer::StatsServer(const ServerOptions& options, Store& store)
    : options(options),
      store(store),
      rooms(options.rooms.begin(), options.rooms.end()),
      limiter(options.rateLimit, options.rateBurst),
      http(options, [this](const HttpRequest& request, HttpResponder respond) { Serve(request, std::move(respond)); }) {
}

void StatsServer::Serve(const HttpRequest& request, Respond respond) {
  // The level is tested first, so the text is built only when it will be logged.
  if (ServerLog::Enabled(LogLevel::Debug)) {
    // The line is written with the answer, which may come from another thread.
    respond = Respond([line = ClientAddress(request) + " " + Printable(request.head.method) + " " +
                              Printable(request.head.target) + " ",
                       respond = std::move(respond)](HttpReply reply) {
      ServerLog::Debug(line + std::to_string(reply.status));
      respond(std::move(reply));
    });
  }
  const std::string_view path = request.head.path;
  // These two change the store. HEAD /play is refused with "Allow: GET", while POST /stat gets
  // "Allow: GET, HEAD"; a POST to an unknown path also ends here, with 405 and not 404.
  const bool counts = path == "/play" || path == "/complete";
  // HEAD must change nothing, so it may only read.
  if (request.head.method != "GET" && (request.head.method != "HEAD" || counts))
    return respond({405, "not served\n", "text/plain; charset=utf-8", counts ? "Allow: GET" : "Allow: GET, HEAD"});
  if (path == "/play") return Count(request, std::move(respond), Counter::Play);
  if (path == "/complete") return Count(request, std::move(respond), Counter::Complete);
  if (path == "/stat") return Stat(request, std::move(respond));
  if (path == "/health") {
    return store.CheckWritable([respond = std::move(respond)](bool writable) {
      respond(writable ? HttpReply{200, "ok\n"} : Unavailable());
    });
  }
  respond({404, "not found\n"});
}

const std::string* StatsServer::Room(const HttpRequest& request, const Respond& respond) const {
  const auto ids = QueryValues(request.head.query, "id");
  // A missing id and a repeated one are refused alike.
  if (ids.size() != 1) {
    respond({400, "one id wanted\n"});
    return nullptr;
  }
  if (!IsValidRoomId(ids[0])) {
    respond({400, "bad id\n"});
    return nullptr;
  }
  auto it = rooms.find(ids[0]);
  if (it == rooms.end()) {
    respond({404, "unknown id\n"});
    return nullptr;
  }
  // Points into the constant set, so it stays valid as long as the server does.
  return &*it;
}

std::string StatsServer::ClientAddress(const HttpRequest& request) const {
  if (options.trustProxy) {
    // The proxy appends the address it saw last; what comes before is the client's to write.
    const std::string_view forwarded = request.head.forwardedFor;
    const auto comma = forwarded.rfind(',');
    const std::string_view last = comma == std::string_view::npos ? forwarded : forwarded.substr(comma + 1);
    const auto first = last.find_first_not_of(' ');
    // From "a, b " this takes "b". A blank last entry falls through to the peer address.
    if (first != std::string_view::npos) return std::string(last.substr(first, last.find_last_not_of(' ') - first + 1));
  }
  return request.peer;
}

void StatsServer::Count(const HttpRequest& request, Respond respond, Counter counter) {
  // Comes before the room check, so requests with a bad id are held to the limit too.
  if (!limiter.Allow(ClientAddress(request))) {
    respond({429, "too many requests\n", "text/plain; charset=utf-8", "Retry-After: 1"});
    return;
  }
  const std::string* room = Room(request, respond);
  if (room == nullptr) return;
  store.Add(*room, counter, [respond = std::move(respond)](std::optional<std::int64_t> value) {
    // The game shows the rank as it comes: bare digits.
    respond(value ? HttpReply{200, std::to_string(*value)} : Unavailable());
  });
}

void StatsServer::Stat(const HttpRequest& request, Respond respond) {
  const std::string* room = Room(request, respond);
  if (room == nullptr) return;
  store.ReadCounts(*room, [respond = std::move(respond)](std::optional<RoomCounts> counts) {
    if (!counts) return respond(Unavailable());
    respond({200,
             "{\"play\": " + std::to_string(counts->play) + ", \"complete\": " + std::to_string(counts->complete) + "}",
             "application/json"});
  });
}

}  // namespace Stats
