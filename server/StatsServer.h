// The HTTP(S) front of the counts: /play, /complete, /stat and /health on a store.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "server/RateLimiter.h"
#include "server/ServerOptions.h"
#include "server/Store.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace Stats {

class StatsServer {
 public:
  // The store must outlive the server.
  StatsServer(const ServerOptions& options, Store& store);
  ~StatsServer();
  StatsServer(const StatsServer&) = delete;
  StatsServer& operator=(const StatsServer&) = delete;

  // Loads the certificate and takes the address; false with `error` when either fails.
  bool Bind(std::string& error);
  int Port() const { return port; }
  // Serves until Stop() (from any thread); false when serving failed.
  bool Run();
  void Stop();

 private:
  void Count(const httplib::Request& request, httplib::Response& response, Counter counter);
  void Stat(const httplib::Request& request, httplib::Response& response);
  // The configured room named by the request, or nothing with the answer already set.
  const std::string* Room(const httplib::Request& request, httplib::Response& response) const;
  std::string ClientAddress(const httplib::Request& request) const;

  const ServerOptions options;
  Store& store;
  const std::set<std::string> rooms;
  RateLimiter limiter;
  std::unique_ptr<httplib::Server> http;
  int port = 0;
  int listeningSocket = -1;
};

}  // namespace Stats
