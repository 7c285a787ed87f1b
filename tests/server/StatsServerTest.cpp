// The statistics server as the game and the world meet it: a real process on a loopback port, on
// SQLite and on a real PostgreSQL, reached over HTTPS by the game's own client and over HTTP by
// many clients at once.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/http/HttpClient.h"
#include "tests/scenarios/Process.h"
#include "tests/server/ServerHarness.h"

using namespace StatsTest;

namespace {

// Many requests and expectations below spell this id out as "paint", so the two must change
// together.
const std::string ROOM = "paint";

class PostgresEnvironment : public ::testing::Environment {
 public:
  // Called after the last test, while the process is still whole; it does nothing when no test
  // asked for PostgreSQL.
  void TearDown() override { Postgres::StopShared(); }
};
// Registered while the program's globals are set up, before the tests run. GoogleTest owns and
// deletes the object; the pointer exists so that the call can stand at file level.
const auto* const postgresEnvironment = ::testing::AddGlobalTestEnvironment(new PostgresEnvironment);

// The run's PostgreSQL; when it cannot start, the test fails saying why (CI must run these).
Postgres* SharedPostgres() {
  Postgres* postgres = Postgres::Shared();
  // Marks the test as failed without ending it, so a caller must still assert that the pointer is
  // not null.
  if (postgres == nullptr) ADD_FAILURE() << "PostgreSQL could not be started for the tests: " << Postgres::Problem();
  return postgres;
}

struct Reply {
  int status = 0;  // 0: no answer (refused, closed)
  std::string body;
};

// Opens a new connection for each call, so a server that dropped the last one does not spoil the
// next. No answer within the time limits gives status 0, as a refused connection does.
Reply Get(int port, const std::string& target, const httplib::Headers& headers = {}) {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(5);
  client.set_read_timeout(10);
  auto result = client.Get(target.c_str(), headers);
  if (!result) return {};
  return {result->status, result->body};
}

nlohmann::json StatOf(int port) {
  const Reply reply = Get(port, "/stat?id=" + ROOM);
  EXPECT_EQ(reply.status, 200) << reply.body;
  // The final `false` turns a body that is no JSON into a discarded value instead of an exception.
  // Calling value() on that one throws, which fails the test too.
  return nlohmann::json::parse(reply.body, nullptr, false);
}

// Accepts a 200 whose body is digits and nothing else: "12" gives 12, while "", "-3" and "12\n"
// give -1. Checking the characters first keeps stoll from throwing on an error text.
std::int64_t Rank(const Reply& reply) {
  if (reply.status != 200 || reply.body.empty() || reply.body.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  return std::stoll(reply.body);
}

// Ranks answered by `clients` threads sending `total` /complete in all, spread over the ports.
struct Counted {
  std::vector<std::int64_t> ranks;
  int failures = 0;
};
Counted CountCompletes(const std::vector<int>& ports, int clients, int total) {
  std::atomic<int> remaining{total};
  std::mutex mutex;
  Counted counted;
  std::vector<std::thread> threads;
  for (int c = 0; c < clients; ++c) {
    threads.emplace_back([&, c] {
      // Clients go round the ports: 32 of them on four ports put 8 on each. Every thread has a
      // client of its own and keeps its connection open between requests.
      httplib::Client client("127.0.0.1", ports[static_cast<std::size_t>(c) % ports.size()]);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      client.set_read_timeout(30);
      // Gathered per thread and merged once at the end, so that the lock does not put the requests
      // in line and take away the concurrency under test.
      std::vector<std::int64_t> mine;
      int failed = 0;
      // fetch_sub answers the value before the subtraction. With a total of 2 the threads see 2,
      // 1, 0 and so on, and exactly two requests are sent, whichever threads send them.
      while (remaining.fetch_sub(1) > 0) {
        auto result = client.Get("/complete?id=paint");
        const std::int64_t rank = result ? Rank({result->status, result->body}) : -1;
        if (rank > 0) mine.push_back(rank);
        else ++failed;
      }
      std::lock_guard<std::mutex> lock(mutex);
      counted.ranks.insert(counted.ranks.end(), mine.begin(), mine.end());
      counted.failures += failed;
    });
  }
  for (auto& t : threads) t.join();
  // Sorted because the threads finish in no fixed order; compared with Sequence, a missing rank
  // and a repeated one both show.
  std::sort(counted.ranks.begin(), counted.ranks.end());
  return counted;
}

// Both ends are included: 1 to 3 gives {1, 2, 3}, and a last value below the first gives nothing.
std::vector<std::int64_t> Sequence(std::int64_t first, std::int64_t last) {
  std::vector<std::int64_t> out;
  for (std::int64_t v = first; v <= last; ++v) out.push_back(v);
  return out;
}

// For the tests outside the fixture. Two servers given the same file continue one count.
std::vector<std::string> SqliteArgs(const fs::path& file) {
  return {"--http", "--sqlite", file.string(), "--room", ROOM, "--rate-limit", "0"};
}

// Counts the mark "Z error ", so it equals the number of error lines as long as the server writes
// that mark once in each.
int ErrorLines(const std::string& log) {
  int lines = 0;
  for (std::size_t at = log.find("Z error "); at != std::string::npos; at = log.find("Z error ", at + 1)) ++lines;
  return lines;
}

enum class StoreKind { Sqlite, Postgres };

// Runs its tests once per store. The SQLite file lies in the test's own folder and the PostgreSQL
// database is made for the test, so counts start at zero and do not leak between tests.
class StatsServerTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.Path().empty());
    if (GetParam() == StoreKind::Postgres) {
      postgres = SharedPostgres();
      // A fatal failure in SetUp keeps the test body from running, so the tests may use `postgres`
      // and `connection` unchecked.
      ASSERT_NE(postgres, nullptr);
      connection = postgres->NewDatabase();
      ASSERT_FALSE(connection.empty()) << "cannot create a database";
    }
  }

  // Gives the same store at each call, so a second server in one test goes on with the counts of
  // the first.
  std::vector<std::string> StoreArgs() const {
    if (GetParam() == StoreKind::Postgres) return {"--postgres", connection};
    return {"--sqlite", (dir.Path() / "stats.sqlite").string()};
  }

  // A server on this test's store counting ROOM, without a rate limit unless `args` set one.
  std::unique_ptr<ServerProcess> StartServer(std::vector<std::string> args = {}, bool http = true) {
    std::vector<std::string> all = StoreArgs();
    all.insert(all.end(), {"--room", ROOM, "--rate-limit", "0"});
    if (http) all.push_back("--http");
    // Added last, so that a test's own --rate-limit takes the place of the 0 above, and a further
    // --room joins ROOM.
    all.insert(all.end(), args.begin(), args.end());
    // Numbered logs keep a restarted server's messages apart from the first one's. The check below
    // does not end the test, so callers assert Started() themselves.
    auto server = std::make_unique<ServerProcess>(all, dir.Path() / ("server" + std::to_string(++servers) + ".log"));
    EXPECT_TRUE(server->Started()) << server->Log();
    return server;
  }

  // Outlives the servers: the tests hold those in local variables, which are gone before the
  // fixture and its folder.
  TempDir dir;
  Postgres* postgres = nullptr;
  std::string connection;
  int servers = 0;
};

INSTANTIATE_TEST_SUITE_P(Stores, StatsServerTest, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         [](const auto& info) { return info.param == StoreKind::Sqlite ? "Sqlite" : "Postgres"; });

// ---- the game's client over HTTPS

Engine::HttpResponse Fetch(const std::string& url) {
  // Filled by the callback, which gets its chance to run while the loop below drives the client.
  // The wait of 50 bounds one round and the 20 seconds the whole; without an answer a default-made
  // response is returned.
  std::optional<Engine::HttpResponse> got;
  Engine::HttpClient::Get(url, [&](const Engine::HttpResponse& r) { got = r; });
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!got && std::chrono::steady_clock::now() < end) {
    Engine::HttpClient::PollAll();
    Engine::HttpClient::WaitForActivity(50);
  }
  return got.value_or(Engine::HttpResponse{});
}

TEST_P(StatsServerTest, GameClientCountsOverVerifiedHttps) {
  const auto cert = dir.Path() / "cert.pem", key = dir.Path() / "key.pem";
  ASSERT_TRUE(MakeCertificate(cert, key));
  // `http` is false because the server refuses --http together with a certificate.
  auto server = StartServer({"--cert", cert.string(), "--key", key.string()}, false);
  ASSERT_TRUE(server->Started());
  Engine::Log::SetEcho(false);
  const std::string prefix = "https://127.0.0.1:" + std::to_string(server->Port());

  // Without the certificate trusted nothing gets through.
  Engine::HttpClient::SetExtraCaFile("");
  EXPECT_EQ(Fetch(prefix + "/play?id=paint").outcome, Engine::HttpOutcome::ConnectionError);

  Engine::HttpClient::SetExtraCaFile(cert.string());
  // The answer "1" below also shows that the attempt without trust was not counted.
  const auto play = Fetch(prefix + "/play?id=paint");
  EXPECT_EQ(play.outcome, Engine::HttpOutcome::Success) << play.error;
  EXPECT_EQ(play.body, "1");
  // A second play makes the two counters differ (2 and 1), so that /stat would show them swapped.
  Fetch(prefix + "/play?id=paint");
  const auto complete = Fetch(prefix + "/complete?id=paint");
  EXPECT_EQ(complete.outcome, Engine::HttpOutcome::Success) << complete.error;
  EXPECT_EQ(complete.body, "1");  // shown to the player as it comes
  const auto stat = Fetch(prefix + "/stat?id=paint");
  ASSERT_EQ(stat.outcome, Engine::HttpOutcome::Success) << stat.error;
  const auto json = nlohmann::json::parse(stat.body, nullptr, false);
  ASSERT_TRUE(json.is_object()) << stat.body;
  EXPECT_EQ(json.value("play", std::int32_t{-1}), 2);
  EXPECT_EQ(json.value("complete", std::int32_t{-1}), 1);
  EXPECT_EQ(Fetch(prefix + "/health").status, 200);
  // The extra authority is set for the whole process, so it is taken back before other tests run.
  Engine::HttpClient::SetExtraCaFile("");
}

// ---- concurrency, kill and restart

TEST_P(StatsServerTest, ConcurrentEscapesGetEveryRankOnce) {
  auto server = StartServer();
  ASSERT_TRUE(server->Started());
  // 32 connections share 20000 requests. The sorted answers must be exactly 1 to 20000: two
  // requests given one rank would leave a repeat and a gap.
  const Counted counted = CountCompletes({server->Port()}, 32, 20000);
  EXPECT_EQ(counted.failures, 0);
  EXPECT_TRUE(counted.ranks == Sequence(1, 20000))
      << counted.ranks.size() << " ranks, from " << (counted.ranks.empty() ? 0 : counted.ranks.front());
  // The stored total must agree with the answers; a higher one would mean a count that nobody was
  // told about.
  EXPECT_EQ(StatOf(server->Port()).value("complete", -1), 20000);
}

// Concurrent counts of different rooms and counters share groups; each still gets its own values.
TEST_P(StatsServerTest, MixedCountsEachGetTheirOwnUnbrokenSequence) {
  auto server = StartServer({"--room", "other"});
  ASSERT_TRUE(server->Started());
  const std::vector<std::string> targets = {"/play?id=paint", "/complete?id=paint", "/complete?id=other",
                                            "/play?id=other"};
  // EACH must be a multiple of the four targets for the sum at the end: every client then asks
  // each target 75 times.
  constexpr int CLIENTS = 16, EACH = 300;
  std::vector<std::vector<std::int64_t>> got(targets.size());
  std::mutex mutex;
  std::vector<std::thread> clients;
  for (int c = 0; c < CLIENTS; ++c) {
    clients.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", server->Port());
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      for (int i = 0; i < EACH; ++i) {
        // Clients start at different targets and move on in step: client 3 begins at index 3, then
        // takes 0. Requests that arrive together thus tend to be for different counters.
        const std::size_t t = static_cast<std::size_t>(c + i) % targets.size();
        auto result = client.Get(targets[t].c_str());
        // A failed request enters the list as -1, which sorts first and breaks the comparison
        // below.
        const std::int64_t value = result ? Rank({result->status, result->body}) : -1;
        std::lock_guard<std::mutex> lock(mutex);
        got[t].push_back(value);
      }
    });
  }
  for (auto& t : clients) t.join();
  for (std::size_t t = 0; t < targets.size(); ++t) {
    std::sort(got[t].begin(), got[t].end());
    // 16 clients times 300 requests over 4 targets is 1200, so each counter must have given
    // exactly 1 to 1200.
    EXPECT_TRUE(got[t] == Sequence(1, CLIENTS * EACH / static_cast<int>(targets.size()))) << targets[t];
  }
}

TEST_P(StatsServerTest, KilledServerLosesNoAnsweredRankAndRepeatsNone) {
  auto server = StartServer();
  ASSERT_TRUE(server->Started());
  // Copied now, because Stop() sets the server's port to 0 while the clients are still using it.
  const int port = server->Port();
  std::atomic<bool> stop{false};
  std::atomic<int> answered{0};
  std::mutex mutex;
  std::vector<std::int64_t> before;
  std::vector<std::thread> clients;
  for (int c = 0; c < 16; ++c) {
    clients.emplace_back([&] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      client.set_read_timeout(5);
      while (!stop) {
        auto result = client.Get("/complete?id=paint");
        if (!result) continue;  // the server is gone, or going
        const std::int64_t rank = Rank({result->status, result->body});
        // Answers without a rank are passed over: this test is about ranks that did reach a
        // client.
        if (rank <= 0) continue;
        std::lock_guard<std::mutex> lock(mutex);
        before.push_back(rank);
        ++answered;
      }
    });
  }
  while (answered < 1500) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  server->Stop(SIGKILL);  // while the clients are still counting
  // Set after the kill, so that requests are under way when the process dies. Joining the clients
  // before `before` is read makes the lock unnecessary from there on.
  stop = true;
  for (auto& t : clients) t.join();

  std::sort(before.begin(), before.end());
  // In a sorted list equal ranks are neighbours, so one pass finds a repeat.
  ASSERT_TRUE(std::adjacent_find(before.begin(), before.end()) == before.end()) << "a rank was given twice";
  auto restarted = StartServer();
  ASSERT_TRUE(restarted->Started());
  // Counts in flight at the kill may have been stored unanswered, never the other way round.
  const std::int64_t kept = StatOf(restarted->Port()).value("complete", std::int64_t{-1});
  // The highest rank that was answered must have survived. Say 1510 was the last one answered and
  // 4 more were stored: `kept` is 1514, which is allowed, while 1509 would mean a lost rank.
  EXPECT_GE(kept, before.back());
  const Counted after = CountCompletes({restarted->Port()}, 16, 1000);
  EXPECT_EQ(after.failures, 0);
  // Counting goes on right after the stored total, with 1514 from 1515 to 2514. A rank given
  // before the kill would break this sequence.
  EXPECT_TRUE(after.ranks == Sequence(kept + 1, kept + 1000));
}

TEST(StatsServerPostgres, FourProcessesOnOneDatabaseGetEveryRankOnce) {
  Postgres* postgres = SharedPostgres();
  ASSERT_NE(postgres, nullptr);
  const std::string connection = postgres->NewDatabase();
  ASSERT_FALSE(connection.empty());
  // Declared before the servers, so that they end first and their logs' folder goes last.
  TempDir dir;
  std::vector<std::unique_ptr<ServerProcess>> servers;
  std::vector<int> ports;
  // Started together, so that they also meet at the schema's creation.
  for (int i = 0; i < 4; ++i) {
    // Each process gets a port and a log of its own; the database is all they share.
    servers.push_back(std::make_unique<ServerProcess>(
        std::vector<std::string>{"--http", "--postgres", connection, "--room", ROOM, "--rate-limit", "0"},
        dir.Path() / ("server" + std::to_string(i) + ".log")));
    ASSERT_TRUE(servers.back()->Started()) << servers.back()->Log();
    ports.push_back(servers.back()->Port());
  }
  const Counted counted = CountCompletes(ports, 32, 20000);
  EXPECT_EQ(counted.failures, 0);
  EXPECT_TRUE(counted.ranks == Sequence(1, 20000)) << counted.ranks.size() << " ranks";
  // Each process served 8 of the 32 clients, yet must report the total of all four, so /stat
  // cannot rest on a process's own counts.
  for (int port : ports) EXPECT_EQ(StatOf(port).value("complete", -1), 20000);
}

// ---- bad input and abuse

TEST_P(StatsServerTest, BadRequestsAreRefusedAndCountNothing) {
  // 64 characters is the longest id allowed; the cases below try 65.
  const std::string longest(64, 'r');
  auto server = StartServer({"--room", longest});
  ASSERT_TRUE(server->Started());
  // For requests so large that the server may hang up before it has read them. The client then
  // sees either an error status or no answer, which is 0.
  constexpr int REFUSED = -1;  // an error status or the connection closed
  struct Case {
    std::string target;
    int status;
    std::size_t headerBytes = 0;
  };
  // 400 is for an id that is missing, repeated or malformed, 404 for a well-formed id that is not
  // counted here or an unknown path, 414 for a long target and 431 for a long header. Many cases
  // carry the valid id "paint", so a check that let one through would leave a count behind.
  const std::vector<Case> cases = {
      {"/complete", 400},
      {"/complete?id=", 400},
      {"/complete?room=paint", 400},
      {"/complete?id=paint&id=other", 400},
      {"/complete?id=" + std::string(65, 'r'), 400},
      {"/complete?id=pa%20int", 400},
      {"/complete?id=pa%2Fint", 400},
      {"/complete?id=..%2F..%2Fetc", 400},
      {"/complete?id=paint%00", 400},
      {"/complete?id=paint'%3B--", 400},
      {"/complete?id=%E3%83%9A", 400},
      {"/play?id=pa*nt", 400},
      {"/stat?id=", 400},
      {"/complete?id=Paint", 404},  // ids are case-sensitive
      {"/complete?id=other", 404},
      {"/play?id=other", 404},
      {"/stat?id=other", 404},
      {"/nothing", 404},
      {"/complete?id=paint&pad=" + std::string(3000, 'x'), 414},
      {"/complete?id=paint&pad=" + std::string(100000, 'x'), REFUSED},
      {"/complete?id=paint", 431, 6000},
      {"/complete?id=paint", REFUSED, 100000},
  };
  for (const Case& c : cases) {
    httplib::Headers headers;
    if (c.headerBytes > 0) headers.emplace("X-Padding", std::string(c.headerBytes, 'h'));
    const Reply reply = Get(server->Port(), c.target, headers);
    // Cut to 60 characters, since some targets are 100000 long and would drown the message.
    const std::string shown = c.target.substr(0, 60) + (c.headerBytes ? " +header" : "");
    if (c.status == REFUSED) EXPECT_TRUE(reply.status == 0 || reply.status >= 400) << shown << ": " << reply.status;
    else EXPECT_EQ(reply.status, c.status) << shown;
  }
  const auto stat = StatOf(server->Port());
  EXPECT_EQ(stat.value("play", -1), 0);
  EXPECT_EQ(stat.value("complete", -1), 0);
  // The longest id allowed is an id like any other.
  EXPECT_EQ(Get(server->Port(), "/complete?id=" + longest).body, "1");
  // Rank 1 shows from the counter itself, not just from /stat, that the refused requests left
  // nothing behind.
  EXPECT_EQ(Get(server->Port(), "/complete?id=paint").body, "1");
}

// Heads as a client that is no browser may send them, each on a connection of its own.
TEST(StatsServerRequests, OtherMethodsAndMalformedHeadsAreRefusedAndCountNothing) {
  TempDir dir;
  ServerProcess server(SqliteArgs(dir.Path() / "stats.sqlite"), dir.Path() / "server.log");
  ASSERT_TRUE(server.Started()) << server.Log();
  struct Case {
    std::string head;  // up to its fields; "Connection: close" and the blank line follow
    std::string status;
  };
  // 413 stands for a body, announced by length or chunked, and 400 for a head that breaks the
  // syntax: a repeated or negative length, a folded line, a field without a colon, a blank in a
  // name, a target without its slash. 505 is for the version. The valid requests at the end show
  // that the refusals come from the heads and not from the connection.
  const std::vector<Case> cases = {
      {"HEAD /complete?id=paint HTTP/1.1", "405"},  // HEAD changes nothing
      {"DELETE /complete?id=paint HTTP/1.1", "405"},
      {"POST /play?id=paint HTTP/1.1\r\nContent-Length: 2", "413"},
      {"GET /play?id=paint HTTP/1.1\r\nTransfer-Encoding: chunked", "413"},
      {"GET /play?id=paint HTTP/1.1\r\nContent-Length: 0\r\nContent-Length: 0", "400"},
      {"GET /play?id=paint HTTP/1.1\r\nContent-Length: -1", "400"},
      {"GET /play?id=paint HTTP/1.1\r\nX-A: 1\r\n folded", "400"},
      {"GET /play?id=paint HTTP/1.1\r\nNo colon here", "400"},
      {"GET /play?id=paint HTTP/1.1\r\nBad name: 1", "400"},
      {"GET play?id=paint HTTP/1.1", "400"},
      {"GET /play?id=paint", "400"},
      {"GET  /play?id=paint HTTP/1.1", "400"},
      {"GET /play?id=paint HTTP/2.0", "505"},
      {"GET /play?id=paint HTTP/1.1\r\n: empty name", "400"},
      {"HEAD /health HTTP/1.1", "200"},
      {"HEAD /stat?id=paint HTTP/1.1", "200"},
      {"GET /play?id=paint HTTP/1.0", "200"},  // the one that counts
  };
  for (const Case& c : cases) {
    // A raw socket, because an HTTP library would not send such heads as they are written here.
    RawClient client(server.Port());
    ASSERT_TRUE(client.Send(c.head + "\r\nConnection: close\r\n\r\n"));
    // "Connection: close" makes the server hang up after its answer, so this returns then instead
    // of using up its 5 seconds.
    const std::string answer = client.ReadUntilClosed(5);
    // "HTTP/1.1 " is 9 characters and the status 3, hence 12. The HTTP/1.0 request is expected to
    // get an HTTP/1.1 status line as well.
    EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 " + c.status) << c.head << "\n" << answer;
    // A game page in a browser, on an origin of its own, reads every answer.
    EXPECT_NE(answer.find("\r\nAccess-Control-Allow-Origin: *\r\n"), std::string::npos) << c.head << "\n" << answer;
    // The length is checked first because size() - 4 would wrap round on a shorter answer and make
    // substr throw.
    if (c.head.rfind("HEAD", 0) == 0 && answer.size() >= 4) {
      EXPECT_EQ(answer.substr(answer.size() - 4), "\r\n\r\n") << "a body after HEAD";
    }
  }
  const auto stat = StatOf(server.Port());
  // The single play is the HTTP/1.0 request; the HEAD and DELETE on /complete must have left that
  // counter at 0.
  EXPECT_EQ(stat.value("play", -1), 1);
  EXPECT_EQ(stat.value("complete", -1), 0);
}

TEST_P(StatsServerTest, FloodPastTheRateLimitIsRefusedAndCountsNothing) {
  // With a rate of 0.001 next to nothing is refilled during the test, so the burst of 5 is all
  // that passes. --trust-proxy makes the forwarded address name the client; these requests all
  // come from the same loopback address.
  auto server = StartServer({"--rate-limit", "0.001", "--rate-burst", "5", "--trust-proxy"});
  ASSERT_TRUE(server->Started());
  const httplib::Headers flooder = {{"X-Forwarded-For", "198.51.100.7"}};
  std::vector<int> statuses;
  for (int i = 0; i < 20; ++i)
    statuses.push_back(Get(server->Port(), i % 2 ? "/complete?id=paint" : "/play?id=paint", flooder).status);
  // Play and complete take turns, starting with play, and draw on one allowance: the five that
  // pass are three plays and two completes. That is why the sum of both counters is checked below.
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 200), 5);
  EXPECT_EQ(std::count(statuses.begin(), statuses.end(), 429), 15);
  EXPECT_TRUE(std::all_of(statuses.begin() + 5, statuses.end(), [](int s) { return s == 429; }));
  // Reading is not limited, and shows that only the five were counted.
  const auto stat = StatOf(server->Port());
  EXPECT_EQ(stat.value("play", -1) + stat.value("complete", -1), 5);
  // Another client behind the same proxy has an allowance of its own; what a client writes before
  // the proxy's entry does not make it someone else.
  EXPECT_EQ(Get(server->Port(), "/complete?id=paint", {{"X-Forwarded-For", "198.51.100.7, 203.0.113.9"}}).status, 200);
  // The last entry decides. This list begins with the address just let through but ends in the
  // flooder's, whose allowance is spent.
  EXPECT_EQ(Get(server->Port(), "/complete?id=paint", {{"X-Forwarded-For", "203.0.113.9, 198.51.100.7"}}).status, 429);
}

// A store that stops answering: 503, nothing half-counted, and counting resumes where it was.
TEST_P(StatsServerTest, FailingStoreAnswers503AndLosesNothing) {
  auto server = StartServer();
  ASSERT_TRUE(server->Started());
  const int port = server->Port();
  ASSERT_EQ(Get(port, "/complete?id=paint").body, "1");
  ASSERT_EQ(Get(port, "/complete?id=paint").body, "2");

  // Stays null for PostgreSQL, which is how the second half of the test knows what to undo.
  sqlite3* blocker = nullptr;
  if (GetParam() == StoreKind::Sqlite) {
    // Another process holding the write lock, as a stuck backup would.
    ASSERT_EQ(sqlite3_open((dir.Path() / "stats.sqlite").c_str(), &blocker), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first write.
    // Reading may go on under it, so /stat is expected to fail for the stopped PostgreSQL alone.
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  } else {
    postgres->Stop();
    EXPECT_EQ(Get(port, "/stat?id=paint").status, 503);
  }
  // The 503 must come within the 10 seconds that Get waits; a server hanging on its store would
  // show here as status 0.
  EXPECT_EQ(Get(port, "/complete?id=paint").status, 503);
  EXPECT_EQ(Get(port, "/play?id=paint").status, 503);
  EXPECT_EQ(Get(port, "/health").status, 503);

  if (blocker != nullptr) {
    // Gives up the lock without having written anything, so the counts are as the server left
    // them.
    sqlite3_exec(blocker, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);
  } else {
    std::string error;
    // Comes back with the same data and port, so the running server can reach it again with the
    // connection string it was started with.
    ASSERT_TRUE(postgres->Start(error)) << error;
  }
  // Asked once, without a retry: the first request after the store is back must already succeed.
  EXPECT_EQ(Get(port, "/health").status, 200);
  // Two counts came before the failure and the refused one must not have been stored, so the next
  // rank is 3 and not 4.
  EXPECT_EQ(Get(port, "/complete?id=paint").body, "3");
  const auto stat = StatOf(port);
  EXPECT_EQ(stat.value("play", -1), 0);
  EXPECT_EQ(stat.value("complete", -1), 3);
}

// ---- the SQLite file under a running server

TEST(StatsServerSqlite, ADeletedOrReplacedStoreCountsNothingMoreAndNoRankRepeats) {
  for (const bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced by an older copy" : "deleted");
    TempDir dir;
    const fs::path file = dir.Path() / "stats.sqlite", copy = dir.Path() / "copy.sqlite";
    // Collects the ranks of both servers, so that the check at the end covers the restart too.
    std::vector<std::int64_t> given;
    {
      ServerProcess server(SqliteArgs(file), dir.Path() / "first.log");
      ASSERT_TRUE(server.Started()) << server.Log();
      const int port = server.Port();
      for (int i = 0; i < 3; ++i) given.push_back(Rank(Get(port, "/complete?id=paint")));
      ASSERT_TRUE(given == Sequence(1, 3));
      // A copy as a backup would take it, and put back in place of the file in use.
      sqlite3* backup = nullptr;
      ASSERT_EQ(sqlite3_open(file.c_str(), &backup), SQLITE_OK);
      // VACUUM INTO writes a consistent copy through SQLite, including commits that are still in
      // the write-ahead log; copying the main file alone could miss them. The copy holds the count
      // 3.
      ASSERT_EQ(sqlite3_exec(backup, ("VACUUM INTO '" + copy.string() + "'").c_str(), nullptr, nullptr, nullptr),
                SQLITE_OK);
      sqlite3_close(backup);
      // Both change what the path names, while the server's open handle still leads to the old
      // file. Writes there would succeed but be lost with that file, so the server has to notice
      // the change.
      if (replaced) fs::rename(copy, file);
      else fs::remove(file);

      for (int i = 0; i < 20; ++i) {
        const Reply reply = Get(port, "/complete?id=paint");
        // A rank that slips through is kept as well, so the check for repeats sees it and not just
        // the status below.
        if (Rank(reply) > 0) given.push_back(Rank(reply));
        EXPECT_EQ(reply.status, 503) << reply.body;
      }
      EXPECT_EQ(Get(port, "/health").status, 503);
      EXPECT_EQ(Get(port, "/stat?id=paint").status, 503);
      // Losing the store must not spoil an orderly stop: SIGTERM still ends with 0. The log is
      // read after this, when it is complete.
      EXPECT_EQ(server.Stop(SIGTERM), 0);
      const std::string log = server.Log();
      // 20 refused counts and the failing /health and /stat must together leave a single error
      // line.
      EXPECT_EQ(ErrorLines(log), 1) << log;
      EXPECT_NE(log.find(replaced ? "was replaced" : "was deleted"), std::string::npos) << log;
    }
    if (replaced) {
      // Counting resumes on the file now at the path, after what it holds.
      ServerProcess again(SqliteArgs(file), dir.Path() / "second.log");
      ASSERT_TRUE(again.Started()) << again.Log();
      given.push_back(Rank(Get(again.Port(), "/complete?id=paint")));
      // The copy was taken at 3, so the next rank is 4. Had the first server handed out a 4 from
      // the file it had lost, the check below would find it twice.
      EXPECT_EQ(given.back(), 4);
    }
    std::sort(given.begin(), given.end());
    EXPECT_TRUE(std::adjacent_find(given.begin(), given.end()) == given.end()) << "a rank was given twice";
  }
}

// What the server keeps for /stat is its own counts as they commit, and the file's now and then.
TEST(StatsServerSqlite, CountsWrittenByAnotherProcessReachStat) {
  TempDir dir;
  const fs::path file = dir.Path() / "stats.sqlite";
  ServerProcess server(SqliteArgs(file), dir.Path() / "server.log");
  ASSERT_TRUE(server.Started()) << server.Log();
  const int port = server.Port();
  ASSERT_EQ(Get(port, "/complete?id=paint").body, "1");
  EXPECT_EQ(StatOf(port).value("complete", -1), 1);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // Waits up to 5 seconds for a lock held by the server instead of failing at once with
  // SQLITE_BUSY.
  sqlite3_busy_timeout(other, 5000);
  // From play 0 and complete 1 this makes 5 and 3. The statement ties the test to the server's
  // table and column names.
  ASSERT_EQ(sqlite3_exec(other, "UPDATE room_counts SET play = play + 5, complete = complete + 2 WHERE id = 'paint'",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);
  nlohmann::json stat;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The server reads the file again only from time to time, so the new values are awaited, for at
  // most 5 seconds.
  while ((stat = StatOf(port)).value("play", -1) != 5 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(stat.value("play", -1), 5);
  EXPECT_EQ(stat.value("complete", -1), 3);
  // 4 is the file's 3 plus one; a rank taken from the server's own earlier count would be 2.
  EXPECT_EQ(Get(port, "/complete?id=paint").body, "4");
  // Asked without waiting: the server's own counts must show in /stat at once.
  EXPECT_EQ(StatOf(port).value("complete", -1), 4);
}

// A full disk, as a file-size limit on the server makes it: once a count fails, /health fails too,
// and what goes on failing is logged once.
TEST(StatsServerSqlite, HealthFailsWhileNoCountCanBeWritten) {
  TempDir dir;
  // The limit is 64 KiB for each file the server writes, which stands in for a full disk without
  // needing one. prlimit turns into the server by exec, so the pid and the death signal stay those
  // of the child that was spawned.
  ServerProcess server(SqliteArgs(dir.Path() / "stats.sqlite"), dir.Path() / "server.log",
                       {"/usr/bin/prlimit", "--fsize=" + std::to_string(64 * 1024), "--"});
  ASSERT_TRUE(server.Started()) << server.Log();
  const int port = server.Port();
  EXPECT_EQ(Get(port, "/health").status, 200);
  // Each count adds a page to the write-ahead log, which soon reaches the limit.
  int answered = 0;
  Reply reply;
  while (answered < 200 && (reply = Get(port, "/complete?id=paint")).status == 200) ++answered;
  // `reply` is the answer that ended the loop. If 200 counts had gone through without reaching the
  // limit, it would hold a 200 and fail here.
  EXPECT_EQ(reply.status, 503);
  // At least one count must have worked, or the test would not show the change from a good store
  // to a failing one.
  EXPECT_GT(answered, 0);
  EXPECT_EQ(Get(port, "/health").status, 503);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Get(port, "/complete?id=paint").status, 503);
  EXPECT_EQ(Get(port, "/health").status, 503);
  // The loop and its 20 further refusals are one lasting failure, hence one line.
  EXPECT_EQ(ErrorLines(server.Log()), 1) << server.Log();
  // Reading needs no room, and shows exactly what was answered.
  EXPECT_EQ(StatOf(port).value("complete", -1), answered);
}

// The file made read-only in a way that binds root too, undone when this goes away.
struct ReadOnlyFile {
  explicit ReadOnlyFile(const fs::path& file) : file(file) {
    // Permission bits do not stop root from writing, so root sets the immutable flag, which some
    // file systems do not support; `made` then stays false.
    if (geteuid() == 0) made = RunCommand({"/usr/bin/chattr", "+i", file.string()}).exitCode == 0;
    else made = chmod(file.c_str(), 0444) == 0;
  }
  // An immutable file cannot be deleted, by root either, so the flag must go before the folder is
  // cleared: declare this after the TempDir. The plain 0444 needs no undoing, as deleting depends
  // on the folder's permissions.
  ~ReadOnlyFile() {
    if (made && geteuid() == 0) RunCommand({"/usr/bin/chattr", "-i", file.string()});
  }
  fs::path file;
  bool made = false;
};

TEST(StatsServerSqlite, AStoreThatCanOnlyBeReadIsRefusedAtStart) {
  TempDir dir;
  const fs::path file = dir.Path() / "stats.sqlite";
  {
    ServerProcess first(SqliteArgs(file), dir.Path() / "first.log");
    ASSERT_TRUE(first.Started()) << first.Log();
    ASSERT_EQ(Get(first.Port(), "/complete?id=paint").body, "1");
    // Ends the first server in order, so that a complete store with a count in it is there. What
    // is refused below is then the read-only file and not a missing one.
    ASSERT_EQ(first.Stop(SIGTERM), 0);
  }
  ReadOnlyFile readOnly(file);
  if (!readOnly.made) GTEST_SKIP() << "this file system cannot make " << file << " read-only";
  ServerProcess refused(SqliteArgs(file), dir.Path() / "refused.log");
  // Started() is false because the address line never came.
  EXPECT_FALSE(refused.Started());
  EXPECT_NE(refused.Log().find("can only be read"), std::string::npos) << refused.Log();
}

// ---- start-up and logs

TEST(StatsServerStart, RefusesToStartOnABadCommandLine) {
  TempDir dir;
  const std::string db = (dir.Path() / "s.sqlite").string();
  // The fourth line is the bad one. The case below expects "rooms:4", so the comment and the blank
  // line have to be counted although they name no room.
  std::ofstream(dir.Path() / "rooms") << "paint\n# a comment\n\nbad id\n";
  std::ofstream(dir.Path() / "junk.pem") << "not a certificate\n";
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  // Each case breaks one thing and keeps the rest in order, so the message names the fault that
  // was meant. The last two have a correct command line and fail later, at the certificate and at
  // the store.
  const std::vector<Case> cases = {
      {{"--http", "--sqlite", db}, "no room to count"},
      {{"--http", "--sqlite", db, "--room", "a/b"}, "--room wants"},
      {{"--sqlite", db, "--room", "paint"}, "give --cert FILE and --key FILE"},
      {{"--http", "--cert", "c", "--key", "k", "--sqlite", db, "--room", "paint"}, "--http serves no certificate"},
      {{"--http", "--sqlite", db, "--postgres", "dbname=x", "--room", "paint"}, "--postgres excludes"},
      {{"--http", "--sqlite", db, "--rooms-file", (dir.Path() / "rooms").string()}, "rooms:4: not a room id"},
      {{"--http", "--sqlite", db, "--room", "paint", "--port", "70000"}, "--port wants"},
      {{"--http", "--sqlite", db, "--room", "paint", "--log-level", "loud"}, "--log-level wants"},
      {{"--http", "--sqlite", db, "--room", "paint", "--head-timeout", "0"}, "--head-timeout wants"},
      {{"--http", "--sqlite", db, "--room", "paint", "--idle-timeout", "soon"}, "--idle-timeout wants"},
      {{"--http", "--sqlite", db, "--room", "paint", "--max-connections", "0"}, "--max-connections wants"},
      {{"--http", "--sqlite", db, "--room", "paint", "--max-connections-per-address", "-1"},
       "--max-connections-per-address wants"},
      {{"--http", "--sqlite", db, "--room", "paint", "--threads", "0"}, "--threads wants"},
      {{"--cert", (dir.Path() / "junk.pem").string(), "--key", (dir.Path() / "junk.pem").string(), "--sqlite", db,
        "--room", "paint", "--port", "0"},
       "cannot use the certificate"},
      {{"--http", "--sqlite", (dir.Path() / "no/such/folder/s.sqlite").string(), "--room", "paint", "--port", "0"},
       "cannot open the store"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {STATS_SERVER_EXE};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    // RunCommand fits here because the program must end by itself, and its output holds both
    // streams, wherever the message goes.
    const auto result = RunCommand(argv);
    // Mistakes in the command line and failures to open a certificate or store share the exit code
    // 2.
    EXPECT_EQ(result.exitCode, 2) << c.says;
    EXPECT_NE(result.output.find(c.says), std::string::npos) << result.output;
  }
}

// Asked for, the usage is the answer: on standard output, status 0. A wrong option is an error.
TEST(StatsServerStart, HelpIsPrintedOnStandardOutputAndAnUnknownOptionOnStandardError) {
  for (const char* help : {"--help", "-h"}) {
    // RunProcess keeps standard output and standard error apart, which this test is about;
    // RunCommand would mix them.
    const ProcessResult r = RunProcess({STATS_SERVER_EXE, help});
    EXPECT_EQ(r.exitCode, 0) << help;
    EXPECT_EQ(r.output.rfind("usage: stats_server", 0), 0u) << help << ": " << r.output;
    EXPECT_EQ(r.errors, "") << help;
  }
  const ProcessResult r = RunProcess({STATS_SERVER_EXE, "--frobnicate"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.output, "");
  // rfind with position 0 tests the beginning of the text: the error has to come first and the
  // usage right after it.
  EXPECT_EQ(r.errors.rfind("stats_server: unknown option --frobnicate\nusage: stats_server", 0), 0u) << r.errors;
}

TEST(StatsServerStart, APortInUseIsAnError) {
  TempDir dir;
  ServerProcess first({"--http", "--sqlite", (dir.Path() / "a.sqlite").string(), "--room", "paint"},
                      dir.Path() / "a.log");
  ASSERT_TRUE(first.Started());
  // The second server has a store of its own, so the port is the only thing the two can clash on.
  const auto second = RunCommand({STATS_SERVER_EXE, "--http", "--sqlite", (dir.Path() / "b.sqlite").string(), "--room",
                                  "paint", "--port", std::to_string(first.Port())});
  EXPECT_EQ(second.exitCode, 2);
  EXPECT_NE(second.output.find("cannot listen"), std::string::npos) << second.output;
}

TEST(StatsServerPostgres, PasswordNeverReachesTheLogAndRequestsAreLoggedOnlyAtDebug) {
  Postgres* postgres = SharedPostgres();
  ASSERT_NE(postgres, nullptr);
  const std::string connection = postgres->NewDatabase();
  TempDir dir;
  {
    // Without --log-level, so it is the default level that must leave requests out.
    ServerProcess quiet({"--http", "--postgres", connection, "--room", ROOM}, dir.Path() / "quiet.log");
    ASSERT_TRUE(quiet.Started()) << quiet.Log();
    EXPECT_EQ(Get(quiet.Port(), "/stat?id=paint").status, 200);
    quiet.Stop(SIGTERM);
    EXPECT_EQ(quiet.Log().find("/stat"), std::string::npos) << quiet.Log();
  }
  ServerProcess chatty({"--http", "--postgres", connection, "--room", ROOM, "--log-level", "debug"},
                       dir.Path() / "chatty.log");
  ASSERT_TRUE(chatty.Started()) << chatty.Log();
  EXPECT_EQ(Get(chatty.Port(), "/stat?id=paint").status, 200);
  // %0A is an encoded line break. Written to the log as it is, it would start a new line reading
  // "error forged", which the check for "\nerror forged" below would find.
  EXPECT_EQ(Get(chatty.Port(), "/stat?id=pa%0Aint%0Aerror forged").status, 400);
  chatty.Stop(SIGTERM);
  const std::string log = chatty.Log();
  EXPECT_NE(log.find("GET /stat?id=paint 200"), std::string::npos) << log;
  // Shows that the connection's settings do reach the log, without which the missing password
  // below would prove little.
  EXPECT_NE(log.find("user=stats"), std::string::npos) << log;
  EXPECT_EQ(log.find("\nerror forged"), std::string::npos) << log;
  // A wrong password fails the start, and says so without the one given.
  const std::string wrong = "Wr0ngPassw0rd";
  // In a libpq connection string a later key replaces an earlier one, so the appended password is
  // the one tried.
  const auto denied = RunCommand(
      {STATS_SERVER_EXE, "--http", "--port", "0", "--room", ROOM, "--postgres", connection + " password=" + wrong});
  EXPECT_EQ(denied.exitCode, 2);
  EXPECT_NE(denied.output.find("cannot connect"), std::string::npos) << denied.output;
  // Both texts are searched for both passwords: the string given to the refused server still
  // carries the right one in front of the wrong one.
  for (const std::string& text : {log, denied.output}) {
    EXPECT_EQ(text.find(postgres->Password()), std::string::npos) << text;
    EXPECT_EQ(text.find(wrong), std::string::npos) << text;
  }
}

}  // namespace
