// HTTP/1.1, plain or over TLS, served from a few event loops on epoll. A connection costs a little
// memory and no thread, so that connections held open by a client cannot keep anyone else waiting:
// the head of each request must be complete within a deadline, one client address holds at most a
// set number of connections, and a full server makes room by closing its idlest connections first.
// Answers may come later from another thread (a count waits for its group's commit) without
// holding the loop.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "server/HttpRequest.h"
#include "server/ServerOptions.h"

namespace Stats {

struct HttpReply {
  int status = 200;
  std::string body;
  const char* type = "text/plain; charset=utf-8";
  const char* extraField = nullptr;  // one more header line, such as "Retry-After: 1"
};

struct HttpRequest {
  const RequestHead& head;
  const std::string& peer;  // the address the connection comes from
};

namespace HttpDetail {
struct Connection;
struct Mailbox;
}  // namespace HttpDetail

// Sends the answer to one request: called once, from any thread, before or after the handler
// returns.
class HttpResponder {
 public:
  HttpResponder(std::shared_ptr<HttpDetail::Mailbox> mailbox, HttpDetail::Connection* connection)
      : mailbox(std::move(mailbox)), connection(connection) {}
  void operator()(HttpReply reply) const;

 private:
  std::shared_ptr<HttpDetail::Mailbox> mailbox;
  HttpDetail::Connection* connection;
};

class HttpServer {
 public:
  // Requests with a head that is well-formed, within the limits and without a body.
  using Handler = std::function<void(const HttpRequest& request, HttpResponder respond)>;

  HttpServer(const ServerOptions& options, Handler handler);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Loads the certificate and takes the address; false with `error` when either fails.
  bool Bind(std::string& error);
  int Port() const;
  // Serves until Stop() (from any thread); false when serving could not start.
  bool Run();
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace Stats
