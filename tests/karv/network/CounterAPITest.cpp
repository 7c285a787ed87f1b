/*
 * Drives the statistics client over real HTTPS connections on the loopback address: against the
 * project's own server process, a fake with a fixed answer, a server that never answers, and ports
 * where nothing listens. The fixture loads a scene with one client that outlives scene changes. A
 * test points the settings at a port, sends requests through the client's static methods, and then
 * runs frames until the pending count drops or a span of virtual time has passed. A request keeps
 * the host that was set when it was made, so one test can have requests under way to several
 * servers. Failed attempts are observed through the captured log.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/http/HttpClient.h"
#include "engine/testing/Headless.h"
#include "karv/network/CounterAPI.h"
#include "karv/settings/KarvSettingManager.h"
#include "tests/server/ServerHarness.h"

using namespace Engine;
using Karv::CounterAPI;
using Karv::Stat;

namespace {

using StatsTest::SharedCertificate;

// An HTTPS server of the test's own that answers every path with a set status and body, and counts hits.
class FakeServer {
 public:
  // `delayMillis`: how long each answer takes to come, in real time.
  FakeServer(int status, std::string body, int delayMillis = 0)
      : server(SharedCertificate().cert.c_str(), SharedCertificate().key.c_str()) {
    // The handler runs on the server's threads and outlives the constructor call, so it holds its
    // own copies of status, body and delay.
    server.Get(".*", [this, status, body, delayMillis](const httplib::Request& request, httplib::Response& response) {
      {
        // The lock covers just the list, not the sleep below, so Targets() can be called from the
        // test while an answer is being held back.
        std::lock_guard lock(mutex);
        targets.push_back(request.target);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMillis));
      response.status = status;
      response.set_content(body, "text/plain");
    });
    // One request per connection, so that stopping does not wait for an idle keep-alive to time out.
    // The read limit is generous: a loaded machine may take a while to send the request, and a
    // connection dropped before it is read would count as a failed attempt that never arrived.
    server.set_keep_alive_max_count(1);
    server.set_read_timeout(5, 0);
    // Binding happens here and not in the thread, so the port the system picked is known before
    // the constructor returns.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~FakeServer() {
    // Stopping makes the listening call return, which lets the join finish. The order matters: a
    // join first would wait for ever, and destroying a thread that was not joined ends the
    // program.
    server.stop();
    thread.join();
  }
  std::vector<std::string> Targets() {
    std::lock_guard lock(mutex);
    return targets;
  }
  int port = 0;

 private:
  httplib::SSLServer server;
  std::thread thread;
  std::mutex mutex;
  std::vector<std::string> targets;
};

// A port that takes connections into its queue and never says a word.
class SilentServer {
 public:
  SilentServer() {
    // There is no accept anywhere: the system completes the TCP connection from the listen queue,
    // so a client connects, sends its TLS greeting and then waits. That makes this a timeout and
    // not a refusal.
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(fd, 16);
    // The zeroed address asked for port 0, which lets the system choose a free one. The chosen
    // port has to be read back, in network byte order.
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
  }
  ~SilentServer() { close(fd); }
  int port = 0;

 private:
  int fd = -1;
};

// Fixture with one client on a headless stage and a capture of the log. The requests are static
// calls that reach the client through RecordedInstance(), so the scene must be loaded and a frame
// run before a test begins.
class CounterAPITest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SharedCertificate().made);
    Log::SetEcho(false);
    // The test servers use a certificate made for the tests, which the client would refuse without
    // this file.
    HttpClient::SetExtraCaFile(SharedCertificate().cert.string());
    ASSERT_TRUE(stage.LoadXml(R"(<scene><object name="Managers"><CounterAPI/></object></scene>)", "Title"));
    // Keeps the client alive when a test loads another scene while a request is under way.
    World::DontDestroyOnLoad(Headless::Find("Managers"));
    stage.RunFrames(1);
    ASSERT_NE(CounterAPI::RecordedInstance(), nullptr);
  }
  // The extra file is a static setting and would otherwise carry over into later tests.
  void TearDown() override { HttpClient::SetExtraCaFile(""); }

  static void UseServer(int port, const std::string& id = "paint") {
    // Changes a copy and writes it back, so the other settings stay as they are.
    Karv::KarvSettings settings = Karv::KarvSettingManager::GetSettings();
    settings.host = "127.0.0.1:" + std::to_string(port);
    settings.id = id;
    Karv::KarvSettingManager::SetSettings(settings);
  }

  template <class Done>
  bool RunUntil(Done done, double seconds, bool paced = true) {
    return stage.RunUntil(done, seconds, paced);
  }
  // Runs `seconds` of virtual time and answers when lines holding `fragment` appeared.
  std::vector<double> TimesOfLines(const std::string& fragment, double seconds, bool paced) {
    std::vector<double> times;
    // Kept across frames so that a line is stamped once, at the first check that sees it. Lines
    // logged before the call are scanned too and get the time of the first check, so the log
    // should hold no earlier match.
    std::size_t seen = 0;
    RunUntil(
        [&] {
          for (; seen < log.Lines().size(); ++seen)
            if (log.Lines()[seen].text.find(fragment) != std::string::npos) times.push_back(Time::RealTime());
          // Never satisfied, so the run lasts the full time and catches lines beyond the expected
          // ones.
          return false;
        },
        seconds, paced);
    return times;
  }

  Headless stage;
  LogCapture log;
};

// One frame at 30 per second plus a little for rounding. A line is noticed when a frame is
// checked, so it can be seen up to one frame after it was due.
const double FRAME = 1.0 / 30 + 1e-6;

TEST_F(CounterAPITest, CountsAndFetchesOnTheRealServer) {
  SKIP_WITHOUT_STATS_SERVER();
  StatsTest::TempDir dir;
  StatsTest::ServerProcess server(
      {"--sqlite", (dir.Path() / "stats.sqlite").string(), "--room", "paint", "--rate-limit", "0", "--cert",
       SharedCertificate().cert.string(), "--key", SharedCertificate().key.string()},
      dir.Path() / "server.log");
  ASSERT_TRUE(server.Started()) << server.Log();
  UseServer(server.Port());
  EXPECT_EQ(CounterAPI::GetApiPrefix(), "https://127.0.0.1:" + std::to_string(server.Port()));

  CounterAPI::RequestSendPlay();
  CounterAPI::RequestSendPlay();
  // Waits for both plays to finish, since the count of 2 is checked further down and requests
  // under way at the same time have no fixed order.
  ASSERT_TRUE(RunUntil([] { return CounterAPI::RecordedInstance()->PendingCount() == 0; }, 10)) << log.Dump();

  // The escape is sent from the room and answered while the end scene is shown.
  std::optional<std::string> rank;
  CounterAPI::RequestSendComplete([&](const std::string& body) { rank = body; });
  ASSERT_TRUE(stage.LoadXml("<scene/>", "End"));
  ASSERT_TRUE(RunUntil([&] { return rank.has_value(); }, 10)) << log.Dump();
  // The database is new, so this escape is the first one and ranks 1.
  EXPECT_EQ(*rank, "1");

  std::optional<std::pair<int, int>> both;
  std::optional<int> complete;
  CounterAPI::RequestGetPlayAndComplete([&](int play, int escaped) { both = {play, escaped}; });
  CounterAPI::RequestGetComplate([&](int escaped) { complete = escaped; });
  ASSERT_TRUE(RunUntil([&] { return both && complete; }, 10)) << log.Dump();
  EXPECT_EQ(*both, std::make_pair(2, 1));
  EXPECT_EQ(*complete, 1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Dump();
}

TEST_F(CounterAPITest, StatisticsAnswers) {
  struct Case {
    int status;
    std::string body;
    std::optional<std::pair<int, int>> expected;  // nothing: the callback must not run
    // An answer with status 200 ends the request even when its body is unusable, so those cases
    // take one attempt. Another status is tried again, up to five times in all.
    int attempts;
  };
  // The limits are those of a 32-bit int: 2147483647 is accepted and 2147483648 is refused,
  // likewise -2147483648 and -2147483649. A missing "play" counts as 0 and an unknown field is
  // ignored, but a fraction or a quoted number rejects the whole answer.
  const Case cases[] = {
      {200, R"({"play":200,"complete":50})", std::pair{200, 50}, 1},
      {200, R"({"complete":7,"room":"paint"})", std::pair{0, 7}, 1},
      {200, R"({"play":2147483647,"complete":-2147483648})", std::pair{2147483647, -2147483648}, 1},
      {200, "not json", std::nullopt, 1},
      {200, "[200, 50]", std::nullopt, 1},
      {200, R"({"play":2147483648,"complete":1})", std::nullopt, 1},
      {200, R"({"play":1,"complete":-2147483649})", std::nullopt, 1},
      {200, R"({"play":1.5,"complete":1})", std::nullopt, 1},
      {200, R"({"play":"3","complete":1})", std::nullopt, 1},
      {500, R"({"play":1,"complete":1})", std::nullopt, 5},
      {404, "", std::nullopt, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
    FakeServer server(c.status, c.body);
    UseServer(server.port);
    std::optional<std::pair<int, int>> got;
    CounterAPI::RequestGetPlayAndComplete([&](int play, int complete) { got = {play, complete}; });
    // 30 seconds leave room for five attempts with four waits of 3 seconds, 12 seconds of waiting
    // in all.
    RunUntil([] { return CounterAPI::RecordedInstance()->PendingCount() == 0; }, 30);
    EXPECT_EQ(got, c.expected);
    EXPECT_EQ(static_cast<int>(server.Targets().size()), c.attempts);
    if (!c.expected) {
      EXPECT_GE(log.Count(LogLevel::Warning), 1);
    }
    // Without this, a warning from one case would satisfy the check for the next.
    log.Clear();
  }
}

TEST_F(CounterAPITest, WithoutAServerInTheSettingsNothingIsSentAndThatIsSaidOnce) {
  Karv::KarvSettings settings = Karv::KarvSettingManager::GetSettings();
  settings.host = "";
  Karv::KarvSettingManager::SetSettings(settings);
  bool called = false;
  CounterAPI::RequestSendPlay();
  CounterAPI::RequestGetPlayAndComplete([&](int, int) { called = true; });
  // Checked before any frame has run: the requests are turned away at the call and not queued to
  // fail later.
  EXPECT_EQ(CounterAPI::RecordedInstance()->PendingCount(), 0);
  RunUntil([] { return false; }, 20);
  EXPECT_FALSE(called);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Dump();
  // Two requests were made, but the notice appears once.
  EXPECT_EQ(log.Count(LogLevel::Info), 1) << log.Dump();
}

TEST_F(CounterAPITest, RankTextAndIdPassUnchanged) {
  FakeServer server(200, "1234");
  UseServer(server.port, "paint&room=other");
  std::optional<std::string> rank;
  CounterAPI::RequestSendComplete([&](const std::string& body) { rank = body; });
  ASSERT_TRUE(RunUntil([&] { return rank.has_value(); }, 10)) << log.Dump();
  EXPECT_EQ(*rank, "1234");
  // The id goes into the query as it stands, without escaping, so its "&" and "=" reach the server
  // unchanged.
  EXPECT_EQ(server.Targets(), std::vector<std::string>{"/complete?id=paint&room=other"});
}

TEST_F(CounterAPITest, SilentPlayIsGivenUpAfterTwentyTwoSeconds) {
  SilentServer server;
  UseServer(server.port);
  const double start = Time::RealTime();
  CounterAPI::RequestSendPlay();
  const auto timeouts = TimesOfLines("no answer in time", 30, false);
  ASSERT_EQ(timeouts.size(), 5u) << log.Dump();
  // The first timeout comes after 10 seconds and four more follow 3 seconds apart: 10 + 4 * 3 =
  // 22.
  const double due[] = {10, 13, 16, 19, 22};
  for (int i = 0; i < 5; ++i) {
    EXPECT_GE(timeouts[i] - start, due[i] - 1e-9) << i;
    EXPECT_LE(timeouts[i] - start, due[i] + FRAME) << i;
  }
  EXPECT_EQ(CounterAPI::RecordedInstance()->PendingCount(), 0);
}

TEST_F(CounterAPITest, RefusedStatIsTriedFiveTimesThreeSecondsApart) {
  // Nothing listens on this port, so attempts fail quickly by refusal and do not run into the
  // timeout.
  UseServer(StatsTest::FreePort());
  bool called = false;
  CounterAPI::RequestGetPlayAndComplete([&](int, int) { called = true; });
  const auto failures = TimesOfLines("/stat?id=paint", 30, true);
  ASSERT_EQ(failures.size(), 5u) << log.Dump();
  // Five failures have four gaps between them, so the loop starts at 1. The upper bound allows
  // half a second because a refusal takes some real time to come back.
  for (int i = 1; i < 5; ++i) {
    // Each refusal comes within a few frames of its attempt, which starts 3 s after the last refusal.
    EXPECT_GE(failures[i] - failures[i - 1], 3.0 - 1e-9) << i;
    EXPECT_LE(failures[i] - failures[i - 1], 3.0 + 0.5) << i;
  }
  EXPECT_FALSE(called);
  EXPECT_EQ(CounterAPI::RecordedInstance()->PendingCount(), 0);
}

TEST_F(CounterAPITest, StopAllRequestsDropsAttemptsAndWaits) {
  // Slow enough to be still under way when everything is stopped, however loaded the machine.
  FakeServer answering(200, R"({"play":1,"complete":1})", 3000);
  // Together the three requests cover three states at the moment of stopping: an answer still on
  // its way, a connection with no answer, and a wait before a retry.
  SilentServer silent;
  UseServer(answering.port);
  bool called = false;
  CounterAPI::RequestGetPlayAndComplete([&](int, int) { called = true; });
  UseServer(silent.port);
  CounterAPI::RequestSendPlay();
  UseServer(StatsTest::FreePort());
  CounterAPI::RequestSendComplete([&](const std::string&) { called = true; });
  // Let the refused escape fail once, so that a wait before a retry is pending too.
  ASSERT_TRUE(RunUntil([&] { return log.Count(LogLevel::Warning) > 0; }, 2)) << log.Dump();
  CounterAPI::StopAllRequests();
  EXPECT_EQ(CounterAPI::RecordedInstance()->PendingCount(), 0);
  // Drops the warning of the refused escape, so the count below covers what happens after the
  // stop.
  log.Clear();
  // Long enough for the delayed answer, the 22 seconds of the silent request and any retry to show
  // up if one had survived.
  RunUntil([] { return false; }, 30);
  EXPECT_FALSE(called);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Dump();
  // The request may or may not have reached the server before the stop, but a second one would
  // mean a retry.
  EXPECT_LE(answering.Targets().size(), 1u);
}

TEST_F(CounterAPITest, AnswersAfterTheClientIsGoneAreDropped) {
  FakeServer answering(200, "5");
  SilentServer silent;
  UseServer(answering.port);
  bool called = false;
  CounterAPI::RequestSendComplete([&](const std::string&) { called = true; });
  UseServer(silent.port);
  CounterAPI::RequestSendPlay();
  // Destroyed with both requests under way, before any frame could deliver the answer to the
  // callback.
  Headless::Find("Managers")->Destroy();
  // Longer than the 10 seconds after which the silent request would have logged its first timeout.
  RunUntil([] { return false; }, 15);
  EXPECT_FALSE(called);
  EXPECT_EQ(CounterAPI::RecordedInstance(), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Dump();
}

TEST_F(CounterAPITest, OneFailingRequestLeavesTheOtherAlone) {
  FakeServer answering(200, R"({"play":3,"complete":2})");
  SilentServer silent;
  // The host is switched between the two calls, so the play goes to the silent server and the
  // statistics request to the answering one.
  UseServer(silent.port);
  CounterAPI::RequestSendPlay();
  UseServer(answering.port);
  std::optional<std::pair<int, int>> got;
  CounterAPI::RequestGetPlayAndComplete([&](int play, int complete) { got = {play, complete}; });
  ASSERT_TRUE(RunUntil([&] { return got.has_value(); }, 5)) << log.Dump();
  EXPECT_EQ(*got, std::make_pair(3, 2));
  EXPECT_EQ(CounterAPI::RecordedInstance()->PendingCount(), 1);  // the silent play still waits
}

}  // namespace
