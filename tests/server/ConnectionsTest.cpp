// The statistics server against clients that hold connections open: trickling heads, idle
// connections, one address opening many, a server full of them. Clients come from several loopback
// addresses (all of 127.0.0.0/8 is this machine's), which the server tells apart.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/ServerHarness.h"

using namespace StatsTest;
using namespace std::chrono_literals;

namespace {

const std::string OK = "HTTP/1.1 200 OK";
const std::string HEALTH = "GET /health HTTP/1.1\r\nHost: stats\r\n\r\n";

class StatsServerConnections : public ::testing::Test {
 protected:
  // A plain HTTP server on SQLite with `args` added.
  std::unique_ptr<ServerProcess> Start(const std::vector<std::string>& args) {
    std::vector<std::string> all = {
        "--http", "--sqlite", (dir.Path() / "stats.sqlite").string(), "--room", "paint", "--rate-limit", "0"};
    all.insert(all.end(), args.begin(), args.end());
    auto server = std::make_unique<ServerProcess>(all, dir.Path() / ("server" + std::to_string(++servers) + ".log"));
    EXPECT_TRUE(server->Started()) << server->Log();
    return server;
  }

  TempDir dir;
  int servers = 0;
};

// The status line of /health asked on a new connection from `from`.
std::string HealthFrom(int port, const std::string& from) {
  RawClient client(port, from);
  if (!client.Send(HEALTH)) return "not connected";
  return client.StatusLine(5);
}

std::vector<std::unique_ptr<RawClient>> Open(int port, int count, const std::string& prefix, int addresses) {
  std::vector<std::unique_ptr<RawClient>> clients;
  for (int i = 0; i < count; ++i) {
    clients.push_back(std::make_unique<RawClient>(port, prefix + std::to_string(1 + i % addresses)));
    EXPECT_TRUE(clients.back()->Connected());
  }
  return clients;
}

TEST_F(StatsServerConnections, HeldConnectionsKeepNobodyWaiting) {
  auto server = Start({});
  ASSERT_TRUE(server->Started());
  const int port = server->Port();
  // More than any pool of threads would hold, from few enough addresses each to stay under the cap.
  auto trickling = Open(port, 100, "127.0.1.", 10);
  auto idle = Open(port, 300, "127.0.2.", 30);
  const std::string head = "GET /stat?id=paint HTTP/1.1\r\nHost: stats\r\n\r\n";
  constexpr std::size_t SLOW_BYTES = 6;
  for (std::size_t b = 0; b < SLOW_BYTES; ++b) {
    for (auto& c : trickling) ASSERT_TRUE(c->Send(head.substr(b, 1)));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(HealthFrom(port, "127.0.0.2"), OK) << "while they trickle, byte " << b;
  }
  // They were held, not dropped: each one's head completes and is answered.
  for (auto& c : trickling) {
    ASSERT_TRUE(c->Send(head.substr(SLOW_BYTES)));
    EXPECT_EQ(c->StatusLine(5), OK);
  }
  for (auto& c : idle) EXPECT_FALSE(c->ClosedWithin(0.001));
}

TEST_F(StatsServerConnections, EveryHeadHasADeadlineAndIdleConnectionsClose) {
  auto server = Start({"--head-timeout", "1", "--idle-timeout", "1"});
  ASSERT_TRUE(server->Started());
  const int port = server->Port();

  // One byte every 200 ms keeps every read short, but the head as a whole comes too late.
  RawClient trickler(port);
  RawClient idle(port);
  std::string answer;
  std::size_t sent = 0;
  for (; sent < HEALTH.size() && trickler.Send(HEALTH.substr(sent, 1)); ++sent) {
    answer += trickler.ReadUntilClosed(0.2);
    if (trickler.ClosedWithin(0)) break;
  }
  EXPECT_LT(sent, HEALTH.size()) << "the trickled head was waited for to its end";
  EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 408") << answer;
  EXPECT_TRUE(idle.ClosedWithin(2)) << "an idle connection stayed open";

  // The deadline is each head's, not the connection's: a client that asks in time is served on.
  RawClient steady(port);
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(steady.Send(HEALTH));
    EXPECT_EQ(steady.StatusLine(5), OK) << "request " << i;
    std::this_thread::sleep_for(300ms);
  }
}

TEST_F(StatsServerConnections, ATlsHandshakeHasTheHeadsDeadline) {
  const auto& certificate = SharedCertificate();
  ASSERT_TRUE(certificate.made);
  std::vector<std::string> args = {"--sqlite",       (dir.Path() / "tls.sqlite").string(),
                                   "--room",         "paint",
                                   "--cert",         certificate.cert.string(),
                                   "--key",          certificate.key.string(),
                                   "--head-timeout", "1"};
  ServerProcess server(args, dir.Path() / "tls.log");
  ASSERT_TRUE(server.Started()) << server.Log();
  RawClient client(server.Port());
  ASSERT_TRUE(client.Send("\x16\x03\x01"));  // the start of a ClientHello, and no more
  EXPECT_TRUE(client.ClosedWithin(4));
}

TEST_F(StatsServerConnections, OneAddressHoldsAtMostItsCap) {
  struct Case {
    std::vector<std::string> args;
    int cap;  // 0: none
  };
  const std::vector<Case> cases = {
      {{}, 64},
      {{"--max-connections-per-address", "4"}, 4},
      {{"--trust-proxy"}, 0},  // every client of a proxy comes from the proxy
      {{"--trust-proxy", "--max-connections-per-address", "3"}, 3},
  };
  for (const Case& c : cases) {
    auto server = Start(c.args);
    ASSERT_TRUE(server->Started());
    const int port = server->Port();
    const int held = c.cap > 0 ? c.cap : 70;
    auto clients = Open(port, held, "127.0.0.", 1);
    for (auto& client : clients) {
      ASSERT_TRUE(client->Send(HEALTH));
      EXPECT_EQ(client->StatusLine(5), OK) << "cap " << c.cap;
    }
    RawClient extra(port);
    extra.Send(HEALTH);
    if (c.cap > 0) {
      EXPECT_EQ(extra.ReadUntilClosed(3), "") << "cap " << c.cap;
      EXPECT_TRUE(extra.ClosedWithin(0)) << "cap " << c.cap;
      EXPECT_EQ(HealthFrom(port, "127.0.0.2"), OK) << "another address, cap " << c.cap;
      // A connection closed gives its place back.
      clients.pop_back();
      std::string status;
      for (int tries = 0; tries < 50 && status != OK; ++tries) {
        std::this_thread::sleep_for(20ms);
        status = HealthFrom(port, "127.0.0.1");
      }
      EXPECT_EQ(status, OK) << "cap " << c.cap;
    } else {
      EXPECT_EQ(extra.StatusLine(5), OK);
    }
  }
}

TEST_F(StatsServerConnections, AFullServerClosesItsIdlestConnectionsFirst) {
  // One serving thread, so that the six are all in one place and their order is the server's.
  auto server = Start({"--max-connections", "6", "--threads", "1", "--max-connections-per-address", "0"});
  ASSERT_TRUE(server->Started());
  const int port = server->Port();
  RawClient started(port);
  ASSERT_TRUE(started.Send(HEALTH.substr(0, 20)));  // a request under way, the oldest connection
  std::this_thread::sleep_for(100ms);
  std::vector<std::unique_ptr<RawClient>> idle;
  for (int i = 0; i < 5; ++i) {
    idle.push_back(std::make_unique<RawClient>(port));
    std::this_thread::sleep_for(50ms);
  }
  // Each newcomer is served at once, and the connection that has waited longest with nothing to
  // say makes room for it.
  RawClient second(port, "127.0.0.2");
  ASSERT_TRUE(second.Send(HEALTH));
  EXPECT_EQ(second.StatusLine(5), OK);
  EXPECT_TRUE(idle[0]->ClosedWithin(2));
  RawClient third(port, "127.0.0.3");
  ASSERT_TRUE(third.Send(HEALTH));
  EXPECT_EQ(third.StatusLine(5), OK);
  EXPECT_TRUE(idle[1]->ClosedWithin(2));
  for (std::size_t i = 2; i < idle.size(); ++i) EXPECT_FALSE(idle[i]->ClosedWithin(0.001)) << i;
  // The request under way was older than them all, yet kept.
  ASSERT_TRUE(started.Send(HEALTH.substr(20)));
  EXPECT_EQ(started.StatusLine(5), OK);
}

}  // namespace
