// The HTTP(S) front of the counts: /play, /complete, /stat and /health on a store.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "server/HttpServer.h"
#include "server/RateLimiter.h"
#include "server/ServerOptions.h"
#include "server/Store.h"

namespace Stats {

class StatsServer {
 public:
  // The store must outlive the server.
  StatsServer(const ServerOptions& options, Store& store);
  StatsServer(const StatsServer&) = delete;
  StatsServer& operator=(const StatsServer&) = delete;

  // Loads the certificate and takes the address; false with `error` when either fails.
  bool Bind(std::string& error) { return http.Bind(error); }
  int Port() const { return http.Port(); }
  // Serves until Stop() (from any thread); false when serving failed.
  bool Run() { return http.Run(); }
  void Stop() { http.Stop(); }

 private:
  using Respond = std::function<void(HttpReply)>;
  void Serve(const HttpRequest& request, Respond respond);
  void Count(const HttpRequest& request, Respond respond, Counter counter);
  void Stat(const HttpRequest& request, Respond respond);
  // The configured room named by the request, or nothing with the answer already sent.
  const std::string* Room(const HttpRequest& request, const Respond& respond) const;
  std::string ClientAddress(const HttpRequest& request) const;

  const ServerOptions options;
  Store& store;
  const std::set<std::string> rooms;
  RateLimiter limiter;
  HttpServer http;
};

}  // namespace Stats
