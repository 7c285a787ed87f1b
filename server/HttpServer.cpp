#include "server/HttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "server/ServerLog.h"

namespace Stats {

namespace HttpDetail {

using Clock = std::chrono::steady_clock;

namespace {

constexpr int LISTEN_BACKLOG = 4096;
constexpr int EVENTS_AT_ONCE = 256;
constexpr int ACCEPTS_AT_ONCE = 256;
constexpr std::size_t READ_CHUNK = 16384;
// Kept for the store's connections, the log and the like when the open-file limit caps connections.
constexpr rlim_t SPARE_FILES = 128;
constexpr auto WRITE_TIMEOUT = std::chrono::seconds(10);

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Unknown";
  }
}

Clock::duration Seconds(double seconds) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

// Where a connection is in its life. Only Idle and Head connections may be closed to make room:
// the others have a request under way.
enum class Phase { Handshake, Idle, Head, Busy, Writing };

struct Queue;

struct Connection {
  int fd = -1;
  SSL* tls = nullptr;
  std::string peer, capKey;
  std::string in;  // read and not yet taken as a request
  HeadScan scan;
  std::string out;
  std::size_t sent = 0;
  Phase phase = Phase::Idle;
  bool http10 = false;
  bool headOnly = false;  // a HEAD request: the answer's fields without its body
  bool readable = true;   // input may be waiting: reads are edge-triggered
  bool eof = false;
  bool closeAfter = false;
  bool dead = false;  // closed; freed once no answer is due
  // Its place in the queue of its phase, ordered by `since`.
  Clock::time_point since;
  Queue* queue = nullptr;
  Connection* prev = nullptr;
  Connection* next = nullptr;
};

// Connections waiting in one phase, oldest first: since every one of them waits as long, the
// first is always the first to run out of time.
struct Queue {
  Clock::duration timeout{};
  Connection* first = nullptr;
  Connection* last = nullptr;

  void Push(Connection* c, Clock::time_point now) {
    c->since = now;
    c->queue = this;
    c->prev = last;
    c->next = nullptr;
    (last != nullptr ? last->next : first) = c;
    last = c;
  }
  static void Remove(Connection* c) {
    Queue* q = c->queue;
    if (q == nullptr) return;
    (c->prev != nullptr ? c->prev->next : q->first) = c->next;
    (c->next != nullptr ? c->next->prev : q->last) = c->prev;
    c->queue = nullptr;
    c->prev = c->next = nullptr;
  }
};

struct Fresh {
  int fd;
  std::string peer, capKey;
};

class Loop;

// What other threads hand a loop: accepted connections, answers and the request to stop.
struct Mailbox {
  Loop* loop = nullptr;
  int wakeFd = -1;
  std::mutex mutex;
  bool woken = false;
  bool closed = false;  // the loop is gone: answers are dropped
  bool stop = false;
  std::vector<Fresh> fresh;
  std::vector<std::pair<Connection*, HttpReply>> replies;

  template <typename Put>
  void Post(Put put) {
    bool wake = false;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (closed) return;
      put(*this);
      wake = !woken;
      woken = true;
    }
    if (wake) {
      const std::uint64_t one = 1;
      [[maybe_unused]] const ssize_t n = write(wakeFd, &one, sizeof one);
    }
  }
};

// The connection whose request this thread's loop is handing to the handler, so that an answer
// given at once is taken in place rather than posted.
thread_local Connection* dispatching = nullptr;

// Connections per client address, shared by the acceptor (which takes) and the loops (which give
// back).
class AddressCounts {
 public:
  explicit AddressCounts(int cap) : cap(cap) {}
  bool Take(const std::string& key) {
    if (cap <= 0) return true;
    std::lock_guard<std::mutex> lock(mutex);
    int& n = counts[key];
    if (n >= cap) return false;
    ++n;
    return true;
  }
  void Give(const std::string& key) {
    if (cap <= 0) return;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = counts.find(key);
    if (it != counts.end() && --it->second <= 0) counts.erase(it);
  }

 private:
  const int cap;
  std::mutex mutex;
  std::unordered_map<std::string, int> counts;
};

struct Shared {
  HttpServer::Handler handler;
  SSL_CTX* tls = nullptr;
  AddressCounts addresses;
  int share = 1;  // connections one loop holds before it makes room
  Clock::duration headTimeout, idleTimeout;
};

class Loop {
 public:
  explicit Loop(Shared& shared) : shared(shared), mailbox(std::make_shared<Mailbox>()) {
    epoll = epoll_create1(EPOLL_CLOEXEC);
    mailbox->loop = this;
    mailbox->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.ptr = nullptr;
    epoll_ctl(epoll, EPOLL_CTL_ADD, mailbox->wakeFd, &event);
    idle.timeout = shared.idleTimeout;
    heads.timeout = shared.headTimeout;
    writing.timeout = WRITE_TIMEOUT;
  }

  ~Loop() {
    {
      std::lock_guard<std::mutex> lock(mailbox->mutex);
      mailbox->closed = true;
      for (const Fresh& f : mailbox->fresh) {
        close(f.fd);
        shared.addresses.Give(f.capKey);
      }
    }
    for (Connection* c : all) {
      Close(c);
      delete c;
    }
    close(mailbox->wakeFd);
    close(epoll);
  }

  bool Ready() const { return epoll >= 0 && mailbox->wakeFd >= 0; }
  const std::shared_ptr<Mailbox>& Box() const { return mailbox; }

  void Run() {
    epoll_event events[EVENTS_AT_ONCE];
    while (!stopping) {
      const int n = epoll_wait(epoll, events, EVENTS_AT_ONCE, NextTimeout());
      now = Clock::now();
      for (int i = 0; i < n; ++i) {
        auto* c = static_cast<Connection*>(events[i].data.ptr);
        if (c == nullptr) {
          TakeMail();
        } else if (!c->dead) {
          c->readable = true;
          Pump(c);
        }
      }
      Expire();
      Bury();
    }
  }

  // An answer for `c`, on this loop's thread.
  void Deliver(Connection* c, HttpReply reply) {
    if (c->phase != Phase::Busy) return;
    c->phase = Phase::Writing;
    if (c->dead) {
      graveyard.push_back(c);
      return;
    }
    Format(c, reply);
    if (dispatching != c) Pump(c);
  }

  std::atomic<int> open{0};  // counted by the acceptor as it hands connections over

 private:
  void TakeMail() {
    std::uint64_t count;
    [[maybe_unused]] const ssize_t n = read(mailbox->wakeFd, &count, sizeof count);
    std::vector<Fresh> fresh;
    std::vector<std::pair<Connection*, HttpReply>> replies;
    {
      std::lock_guard<std::mutex> lock(mailbox->mutex);
      mailbox->woken = false;
      fresh.swap(mailbox->fresh);
      replies.swap(mailbox->replies);
      stopping = mailbox->stop;
    }
    for (auto& [c, reply] : replies) Deliver(c, std::move(reply));
    for (Fresh& f : fresh) Adopt(f);
  }

  void Adopt(Fresh& f) {
    auto* c = new Connection;
    c->fd = f.fd;
    c->peer = std::move(f.peer);
    c->capKey = std::move(f.capKey);
    all.insert(c);
    if (open > shared.share && !MakeRoom()) {
      ServerLog::Debug("no room for a connection from " + c->peer);
      Close(c);
      return;
    }
    if (shared.tls != nullptr) {
      c->tls = SSL_new(shared.tls);
      if (c->tls == nullptr || SSL_set_fd(c->tls, c->fd) != 1) {
        Close(c);
        return;
      }
      SSL_set_accept_state(c->tls);
      c->phase = Phase::Handshake;
      heads.Push(c, now);  // the handshake is part of the first request's head
    } else {
      c->phase = Phase::Idle;
      idle.Push(c, now);
    }
    epoll_event event{};
    event.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
    event.data.ptr = c;
    if (epoll_ctl(epoll, EPOLL_CTL_ADD, c->fd, &event) != 0) Close(c);
  }

  // Closes the connection that has waited longest without a request, or failing that the one whose
  // request has been coming in longest.
  bool MakeRoom() {
    Connection* victim = idle.first != nullptr ? idle.first : heads.first;
    if (victim == nullptr) return false;
    ServerLog::Debug("server full: closing a waiting connection from " + victim->peer);
    Close(victim);
    return true;
  }

  int NextTimeout() const {
    Clock::time_point next = Clock::time_point::max();
    for (const Queue* q : {&idle, &heads, &writing})
      if (q->first != nullptr) next = std::min(next, q->first->since + q->timeout);
    if (next == Clock::time_point::max()) return 1000;
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(wait, 0, 1000));
  }

  void Expire() {
    for (Queue* q : {&idle, &heads, &writing}) {
      while (q->first != nullptr && now - q->first->since >= q->timeout) {
        Connection* c = q->first;
        // A head that is still coming gets told why, when a write can go out at once.
        if (c->phase == Phase::Head) {
          c->closeAfter = true;
          c->headOnly = false;
          c->out.clear();
          c->sent = 0;
          Format(c, {408, "request head too slow\n"});
          Send(c, c->out.data(), c->out.size());
        }
        Close(c);
      }
    }
  }

  void Bury() {
    for (Connection* c : graveyard) {
      all.erase(c);
      delete c;
    }
    graveyard.clear();
  }

  void Close(Connection* c) {
    if (c->dead) return;
    Queue::Remove(c);
    if (c->tls != nullptr) SSL_free(c->tls);
    c->tls = nullptr;
    close(c->fd);
    shared.addresses.Give(c->capKey);
    --open;
    c->dead = true;
    // A connection waiting for its answer is freed when the answer comes.
    if (c->phase != Phase::Busy) graveyard.push_back(c);
  }

  // Moves the connection on as far as it can go without waiting.
  void Pump(Connection* c) {
    for (;;) {
      if (c->dead || c->phase == Phase::Busy) return;
      if (c->phase == Phase::Handshake && !Handshake(c)) return;
      if (c->phase == Phase::Writing && !Flush(c)) return;
      if (c->closeAfter) return Close(c);
      if (!c->in.empty() && TakeRequest(c)) continue;
      if (c->eof) return Close(c);
      if (!c->readable) return;
      if (!ReadSome(c)) return;
    }
  }

  bool Handshake(Connection* c) {
    ERR_clear_error();
    const int done = SSL_accept(c->tls);
    if (done == 1) {
      Queue::Remove(c);
      c->phase = Phase::Idle;
      idle.Push(c, now);
      return true;
    }
    const int error = SSL_get_error(c->tls, done);
    if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) {
      c->readable = false;
      return false;
    }
    ServerLog::Debug("TLS handshake with " + c->peer + " failed");
    Close(c);
    return false;
  }

  // Bytes read, 0 at the end of input, WAIT when nothing is there yet, BROKEN on an error.
  static constexpr ssize_t WAIT = -1, BROKEN = -2;

  static ssize_t Receive(Connection* c, char* buffer, std::size_t size) {
    if (c->tls != nullptr) {
      ERR_clear_error();
      const int n = SSL_read(c->tls, buffer, static_cast<int>(size));
      if (n > 0) return n;
      const int error = SSL_get_error(c->tls, n);
      if (error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE) return WAIT;
      return error == SSL_ERROR_ZERO_RETURN ? 0 : BROKEN;
    }
    for (;;) {
      const ssize_t n = recv(c->fd, buffer, size, 0);
      if (n >= 0) return n;
      if (errno == EINTR) continue;
      return errno == EAGAIN || errno == EWOULDBLOCK ? WAIT : BROKEN;
    }
  }

  static ssize_t Send(Connection* c, const char* data, std::size_t size) {
    if (c->tls != nullptr) {
      ERR_clear_error();
      const int n = SSL_write(c->tls, data, static_cast<int>(size));
      if (n > 0) return n;
      const int error = SSL_get_error(c->tls, n);
      return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE ? WAIT : BROKEN;
    }
    for (;;) {
      const ssize_t n = send(c->fd, data, size, MSG_NOSIGNAL);
      if (n >= 0) return n;
      if (errno == EINTR) continue;
      return errno == EAGAIN || errno == EWOULDBLOCK ? WAIT : BROKEN;
    }
  }

  // One read's worth; false when the connection broke (and is closed).
  bool ReadSome(Connection* c) {
    char buffer[READ_CHUNK];
    const ssize_t n = Receive(c, buffer, sizeof buffer);
    if (n == BROKEN) {
      Close(c);
      return false;
    }
    if (n == WAIT) {
      c->readable = false;
    } else if (n == 0) {
      c->eof = true;
    } else {
      c->in.append(buffer, static_cast<std::size_t>(n));
      // A short plain read emptied the socket; the next bytes raise a new edge. TLS may hold more
      // than the socket shows, so it reads on until it is told to wait.
      if (c->tls == nullptr && static_cast<std::size_t>(n) < sizeof buffer) c->readable = false;
    }
    return true;
  }

  // Writes what the answer has left; false while it waits for room (or broke).
  bool Flush(Connection* c) {
    while (c->sent < c->out.size()) {
      const ssize_t n = Send(c, c->out.data() + c->sent, c->out.size() - c->sent);
      if (n == BROKEN) {
        Close(c);
        return false;
      }
      if (n == WAIT || n == 0) {
        if (c->queue != &writing) writing.Push(c, now);
        return false;
      }
      c->sent += static_cast<std::size_t>(n);
    }
    Queue::Remove(c);
    c->out.clear();
    c->sent = 0;
    c->phase = Phase::Idle;
    if (!c->closeAfter) idle.Push(c, now);
    return true;
  }

  // Takes the request at the start of the input, if its head is all there; true when it did (the
  // answer is then under way), false while the head is incomplete.
  bool TakeRequest(Connection* c) {
    RequestHead head;
    const HeadParse parse = ParseHead(c->in, c->scan, head);
    if (parse.outcome == HeadParse::Outcome::Incomplete) {
      if (c->phase == Phase::Idle) {
        Queue::Remove(c);
        c->phase = Phase::Head;
        heads.Push(c, now);
      }
      return false;
    }
    Queue::Remove(c);
    c->phase = Phase::Busy;
    dispatching = c;
    c->http10 = head.http10;
    c->headOnly = head.method == "HEAD";
    if (parse.outcome == HeadParse::Outcome::Refused) {
      // What follows a head that cannot be read cannot be read either.
      ServerLog::Debug(c->peer + " sent a head that was refused: " + std::to_string(parse.status));
      c->closeAfter = true;
      c->in.clear();
      Deliver(c, {parse.status, parse.reason});
    } else if (head.hasBody) {
      // The body would have to be read past to find the next request; none is ever wanted.
      c->closeAfter = true;
      c->in.clear();
      Deliver(c, {413, "no request body is wanted\n"});
    } else {
      c->closeAfter = !head.keepAlive;
      try {
        shared.handler(HttpRequest{head, c->peer}, HttpResponder(mailbox, c));
      } catch (const std::exception& e) {
        ServerLog::Error(std::string("request failed: ") + e.what());
        Deliver(c, {500, "internal error\n"});
      }
      c->in.erase(0, parse.length);
      c->scan = {};
    }
    dispatching = nullptr;
    return true;
  }

  static void Format(Connection* c, const HttpReply& reply) {
    std::string& out = c->out;
    out.reserve(160 + reply.body.size());
    out += "HTTP/1.1 ";
    out += std::to_string(reply.status);
    out += ' ';
    out += Reason(reply.status);
    out += "\r\nContent-Type: ";
    out += reply.type;
    // The counts are public and no answer depends on a cookie: a game page on any origin (the
    // browser build, served from wherever) may read every answer, errors included.
    out += "\r\nAccess-Control-Allow-Origin: *\r\nCache-Control: no-store\r\nContent-Length: ";
    out += std::to_string(reply.body.size());
    out += "\r\n";
    if (reply.extraField != nullptr) {
      out += reply.extraField;
      out += "\r\n";
    }
    if (c->closeAfter) out += "Connection: close\r\n";
    else if (c->http10) out += "Connection: keep-alive\r\n";
    out += "\r\n";
    if (!c->headOnly) out += reply.body;
  }

  Shared& shared;
  std::shared_ptr<Mailbox> mailbox;
  int epoll = -1;
  bool stopping = false;
  Clock::time_point now = Clock::now();
  Queue idle, heads, writing;
  std::unordered_set<Connection*> all;
  std::vector<Connection*> graveyard;
};

}  // namespace HttpDetail

using namespace HttpDetail;

void HttpResponder::operator()(HttpReply reply) const {
  if (dispatching == connection) {
    mailbox->loop->Deliver(connection, std::move(reply));
    return;
  }
  mailbox->Post([&](Mailbox& box) { box.replies.emplace_back(connection, std::move(reply)); });
}

namespace {

// The peer's address as text, and the key it is counted under: an IPv6 client usually holds a
// whole /64, so it counts as one address.
void DescribePeer(const sockaddr_storage& address, std::string& text, std::string& key) {
  char buffer[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET6) {
    in6_addr a = reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
    if (IN6_IS_ADDR_V4MAPPED(&a)) {
      inet_ntop(AF_INET, &a.s6_addr[12], buffer, sizeof buffer);
      text = key = buffer;
      return;
    }
    inet_ntop(AF_INET6, &a, buffer, sizeof buffer);
    text = buffer;
    std::fill(a.s6_addr + 8, a.s6_addr + 16, 0);
    inet_ntop(AF_INET6, &a, buffer, sizeof buffer);
    key = std::string(buffer) + "/64";
    return;
  }
  inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, buffer, sizeof buffer);
  text = key = buffer;
}

}  // namespace

struct HttpServer::Impl {
  Impl(const ServerOptions& options, Handler handler)
      : options(options), shared{std::move(handler),
                                 nullptr,
                                 AddressCounts(options.ConnectionsPerAddress()),
                                 1,
                                 Seconds(options.headTimeout),
                                 Seconds(options.idleTimeout)} {}

  ~Impl() {
    loops.clear();
    if (listener >= 0) close(listener);
    if (stopFd >= 0) close(stopFd);
    if (spareFd >= 0) close(spareFd);
    SSL_CTX_free(shared.tls);
  }

  bool LoadCertificate(std::string& error) {
    SSL_CTX* tls = shared.tls = SSL_CTX_new(TLS_server_method());
    const bool ok = tls != nullptr && SSL_CTX_set_min_proto_version(tls, TLS1_2_VERSION) == 1 &&
                    SSL_CTX_use_certificate_chain_file(tls, options.certFile.c_str()) == 1 &&
                    SSL_CTX_use_PrivateKey_file(tls, options.keyFile.c_str(), SSL_FILETYPE_PEM) == 1 &&
                    SSL_CTX_check_private_key(tls) == 1;
    ERR_clear_error();
    if (!ok) {
      error = "cannot use the certificate " + options.certFile + " with the key " + options.keyFile;
      return false;
    }
    SSL_CTX_set_options(tls, SSL_OP_NO_RENEGOTIATION);
    SSL_CTX_set_mode(tls,
                     SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER | SSL_MODE_RELEASE_BUFFERS);
    return true;
  }

  bool Listen(std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(options.port);
    if (getaddrinfo(options.listenAddress.c_str(), service.c_str(), &hints, &found) == 0) {
      for (addrinfo* a = found; a != nullptr && listener < 0; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        // Only SO_REUSEADDR: a second server on a port in use must fail rather than share it.
        int yes = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        if (bind(fd, a->ai_addr, a->ai_addrlen) == 0 && listen(fd, LISTEN_BACKLOG) == 0) listener = fd;
        else close(fd);
      }
      freeaddrinfo(found);
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof bound;
    if (listener >= 0 && getsockname(listener, reinterpret_cast<sockaddr*>(&bound), &length) == 0)
      port = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                               : reinterpret_cast<sockaddr_in&>(bound).sin_port);
    if (port <= 0) {
      error = "cannot listen on " + options.listenAddress + " port " + std::to_string(options.port);
      return false;
    }
    return true;
  }

  // Connections beyond the open-file limit would fail to be accepted at random; the limit is
  // raised as far as allowed and the rest kept.
  int ConnectionLimit() {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur < files.rlim_max) {
      files.rlim_cur = files.rlim_max;
      setrlimit(RLIMIT_NOFILE, &files);
      getrlimit(RLIMIT_NOFILE, &files);
    }
    const rlim_t allowed = files.rlim_cur > 2 * SPARE_FILES ? files.rlim_cur - SPARE_FILES : files.rlim_cur / 2;
    if (static_cast<rlim_t>(options.maxConnections) <= allowed) return options.maxConnections;
    ServerLog::Info("at most " + std::to_string(allowed) + " connections: the open-file limit allows no more");
    return static_cast<int>(allowed);
  }

  bool Bind(std::string& error) {
    if (!options.plainHttp && !LoadCertificate(error)) return false;
    if (!Listen(error)) return false;
    const int threads =
        options.threads > 0 ? options.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int limit = ConnectionLimit();
    shared.share = std::max(1, (limit + threads - 1) / threads);
    for (int i = 0; i < threads; ++i) {
      loops.push_back(std::make_unique<Loop>(shared));
      if (!loops.back()->Ready()) {
        error = std::string("cannot make an event loop: ") + std::strerror(errno);
        return false;
      }
    }
    stopFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    spareFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (stopFd < 0) {
      error = std::string("cannot make an event: ") + std::strerror(errno);
      return false;
    }
    return true;
  }

  bool Run() {
    const int epoll = epoll_create1(EPOLL_CLOEXEC);
    if (epoll < 0) return false;
    for (int fd : {listener, stopFd}) {
      epoll_event event{};
      event.events = EPOLLIN;
      event.data.fd = fd;
      epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event);
    }
    std::vector<std::thread> threads;
    for (auto& loop : loops) threads.emplace_back([&loop] { loop->Run(); });
    for (bool stop = false; !stop;) {
      epoll_event events[2];
      const int n = epoll_wait(epoll, events, 2, -1);
      for (int i = 0; i < n; ++i) {
        if (events[i].data.fd == stopFd) stop = true;
        else AcceptAll();
      }
    }
    for (auto& loop : loops) loop->Box()->Post([](Mailbox& box) { box.stop = true; });
    for (auto& t : threads) t.join();
    close(epoll);
    return true;
  }

  void AcceptAll() {
    for (int i = 0; i < ACCEPTS_AT_ONCE; ++i) {
      sockaddr_storage address{};
      socklen_t length = sizeof address;
      const int fd = accept4(listener, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if (errno == EMFILE || errno == ENFILE) Shed();
        return;
      }
      Fresh fresh{fd, {}, {}};
      DescribePeer(address, fresh.peer, fresh.capKey);
      if (!shared.addresses.Take(fresh.capKey)) {
        ServerLog::Debug(fresh.peer + " holds as many connections as one address may");
        close(fd);
        continue;
      }
      // Answers go out in one write each; nothing is gained by holding them back.
      int yes = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
      Loop* target = loops.front().get();
      for (auto& loop : loops)
        if (loop->open < target->open) target = loop.get();
      ++target->open;
      target->Box()->Post([&](Mailbox& box) { box.fresh.push_back(std::move(fresh)); });
    }
  }

  // Out of files: the waiting connection is taken with the spare file and closed at once, since
  // otherwise it would stay waiting and wake the acceptor without end.
  void Shed() {
    if (spareFd < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return;
    }
    ServerLog::Error("out of open files: a connection is refused");
    close(spareFd);
    const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) close(fd);
    spareFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  }

  void Stop() {
    if (stopFd < 0) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(stopFd, &one, sizeof one);
  }

  const ServerOptions options;
  Shared shared;
  std::vector<std::unique_ptr<Loop>> loops;
  int listener = -1;
  int stopFd = -1;
  int spareFd = -1;
  int port = 0;
};

HttpServer::HttpServer(const ServerOptions& options, Handler handler)
    : impl(std::make_unique<Impl>(options, std::move(handler))) {}

HttpServer::~HttpServer() = default;

bool HttpServer::Bind(std::string& error) { return impl->Bind(error); }
int HttpServer::Port() const { return impl->port; }
bool HttpServer::Run() { return impl->Run(); }
void HttpServer::Stop() { impl->Stop(); }

}  // namespace Stats
