/*
 * Runs HttpClient against a real HTTPS server living in this process on its own thread, with
 * closed and silent sockets standing in for hosts that fail. The suite makes one certificate and
 * one server for its tests, and before each test the client's limits and its extra authority file
 * are set again. A test starts a request and then polls as a frame loop would, because callbacks
 * run from PollAll on the polling thread. The slow page shares a mutex, a counter and a release
 * flag with the tests, which lets them know when a transfer is under way.
 */
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/http/HttpClient.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A self-signed authority for 127.0.0.1, made fresh for the run: the client trusts it only through
// the extra authority file.
bool MakeCertificate(const fs::path& certFile, const fs::path& keyFile) {
  // The steps build on one another: names and key first, then the extensions, and the signature
  // last because it covers everything before it.
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  if (key == nullptr || cert == nullptr) return false;
  // Versions count from zero, so 2 means X.509 version 3, the one that may carry extensions.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(getpid()));
  // Valid from an hour ago until a day from now, in seconds relative to the present.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // Issuer and subject are the same name, which together with signing by its own key makes the
  // certificate self-signed.
  X509_set_issuer_name(cert, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  // The address is checked against the alternative name, so the IP entry is needed for the host to
  // match. The other two let the same certificate act as the authority that signed it.
  for (auto [nid, value] :
       {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"},
        std::pair{NID_key_usage, "digitalSignature,keyCertSign"}}) {
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext == nullptr) return false;
    X509_add_ext(cert, ext, -1);
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_EXTENSION_free(ext);
  }
  bool ok = X509_sign(cert, key, EVP_sha256()) > 0;
  std::FILE* c = std::fopen(certFile.c_str(), "wb");
  std::FILE* k = std::fopen(keyFile.c_str(), "wb");
  // The chain stops at the first failure, but the files that did open are closed below either way.
  ok = ok && c && k && PEM_write_X509(c, cert) == 1 &&
       PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  if (c) std::fclose(c);
  if (k) std::fclose(k);
  X509_free(cert);
  EVP_PKEY_free(key);
  return ok;
}

// A port on 127.0.0.1 that nobody listens on.
int ClosedPort() {
  // The address starts with port 0, so bind picks a free port and getsockname reads back which.
  // The socket closes without ever listening, so connecting to that port is refused.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

// Server, port and directory are static because they are shared by the suite, while the client's
// settings belong to a single test.
class HttpTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Log::SetEcho(false);
    char tmpl[] = "/tmp/http-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = new fs::path(tmpl);
    ASSERT_TRUE(MakeCertificate(*dir / "cert.pem", *dir / "key.pem"));
    server = new httplib::SSLServer((*dir / "cert.pem").c_str(), (*dir / "key.pem").c_str());
    ASSERT_TRUE(server->is_valid());
    server->Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello, 世界", "text/plain; charset=utf-8");
    });
    server->Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    server->Get("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("broken", "text/plain");
    });
    server->Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    // Counts the request, then holds the answer back for 10 s unless released, well beyond the
    // limits the tests set. Waiting gives up the mutex, so several slow requests can be held at
    // once and tests can read the counter meanwhile.
    server->Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::unique_lock<std::mutex> lock(slowMutex);
      ++slowEntered;
      slowCv.notify_all();
      slowCv.wait_for(lock, std::chrono::seconds(10), [] { return slowReleased; });
      res.set_content("late", "text/plain");
    });
    // Url reads the port when a request comes in, so this handler can be registered before the
    // port is known.
    server->Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect(Url("/hello")); });
    server->Get("/downgrade", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("http://127.0.0.1:" + std::to_string(port) + "/hello");
    });
    // Binding is separate from listening so that the port is known before the thread starts.
    port = server->bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    serverThread = new std::thread([] { server->listen_after_bind(); });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server->is_running() && std::chrono::steady_clock::now() < end) std::this_thread::yield();
    ASSERT_TRUE(server->is_running());
  }

  // Slow handlers are let go first. The server thread cannot be joined while one of them is still
  // waiting, which could take up to 10 s.
  static void TearDownTestSuite() {
    {
      std::lock_guard<std::mutex> lock(slowMutex);
      slowReleased = true;
    }
    slowCv.notify_all();
    server->stop();
    serverThread->join();
    delete serverThread;
    delete server;
    fs::remove_all(*dir);
    delete dir;
    Log::SetEcho(true);
  }

  // Tests shorten the time-outs, shrink the body limit and withdraw the authority file, so all of
  // these are set again each time.
  void SetUp() override {
    HttpClient::SetExtraCaFile((*dir / "cert.pem").string());
    HttpClient::SetConnectTimeout(10);
    HttpClient::SetTotalTimeout(30);
    HttpClient::SetMaxBodyBytes(16u * 1024u * 1024u);
  }
  void TearDown() override {
    // Callbacks refer to locals of the test that started them, so no request may live on into the
    // next test.
    HttpClient::AbortAll();
    HttpClient::SetExtraCaFile("");
  }

  static std::string Url(const std::string& path) { return "https://127.0.0.1:" + std::to_string(port) + path; }

  // Polls as the frame loop would until `done`, at most 10 s of real time.
  template <typename Done>
  static bool PollUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is looked at before the clock, so one that already holds succeeds whatever the
    // limit.
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      HttpClient::PollAll();
      HttpClient::WaitForActivity(20);
    }
    return true;
  }

  // Runs one request to completion and answers its response (and how many times it called back).
  static std::optional<HttpResponse> Fetch(HttpRequestPtr (*start)(const std::string&, HttpCallback,
                                                                   const HttpRequestOptions&),
                                           const std::string& url, int* calls = nullptr,
                                           const HttpRequestOptions& options = {}) {
    std::optional<HttpResponse> got;
    int count = 0;
    // The returned request pointer is dropped here, and the request still runs to its end.
    start(
        url,
        [&](const HttpResponse& r) {
          got = r;
          ++count;
        },
        options);
    // Holds for addresses refused outright as well: even those failures are reported by a later
    // poll and not from inside the call that starts the request.
    EXPECT_FALSE(got.has_value()) << "completion must wait for PollAll()";
    PollUntil([&] { return got.has_value(); });
    // A few more frames: it must not call back twice.
    for (int i = 0; i < 3; ++i) HttpClient::PollAll();
    if (calls) *calls = count;
    return got;
  }

  static inline fs::path* dir = nullptr;
  static inline httplib::SSLServer* server = nullptr;
  static inline std::thread* serverThread = nullptr;
  static inline int port = 0;
  // Guards slowEntered and slowReleased, which the server's threads and the test thread both
  // touch.
  static inline std::mutex slowMutex;
  static inline std::condition_variable slowCv;
  // Grows over the whole suite and is never reset, so a test compares it with a value read
  // beforehand.
  static inline int slowEntered = 0;
  static inline bool slowReleased = false;
};

TEST_F(HttpTest, GetDeliversTheBodyOnceFromPollAll) {
  int calls = 0;
  auto response = Fetch(&HttpClient::Get, Url("/hello"), &calls);
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(response->outcome, HttpOutcome::Success);
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(response->body, "hello, 世界");
  EXPECT_EQ(response->error, "");
  EXPECT_EQ(HttpClient::PendingCount(), 0);
}

TEST_F(HttpTest, ErrorStatusesAreProtocolErrorsWithTheirBody) {
  struct Case {
    const char* path;
    long status;
    const char* body;
  };
  // The last path has no handler, so the server makes the 404 itself and its body is empty.
  for (const Case& c :
       {Case{"/missing", 404, "no such page"}, Case{"/fail", 500, "broken"}, Case{"/not-routed", 404, ""}}) {
    SCOPED_TRACE(c.path);
    auto response = Fetch(&HttpClient::Get, Url(c.path));
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->outcome, HttpOutcome::ProtocolError);
    EXPECT_EQ(response->status, c.status);
    EXPECT_NE(response->error.find(std::to_string(c.status)), std::string::npos) << response->error;
    EXPECT_EQ(response->body, c.body);
  }
}

TEST_F(HttpTest, PostSendsBodyAndContentType) {
  std::optional<HttpResponse> got;
  HttpClient::Post(Url("/echo"), "a=1&b=%E2%9C%93", "application/x-www-form-urlencoded",
                   [&](const HttpResponse& r) { got = r; });
  ASSERT_TRUE(PollUntil([&] { return got.has_value(); }));
  EXPECT_EQ(got->outcome, HttpOutcome::Success);
  // The page answers with the content type, a bar and the body, so one comparison covers both. It
  // also shows that an already escaped body is not escaped again.
  EXPECT_EQ(got->body, "application/x-www-form-urlencoded|a=1&b=%E2%9C%93");
}

// Whether libcurl is in the process (under either name the client opens).
bool CurlLoaded() {
  for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4"}) {
    // RTLD_NOLOAD yields a handle only if the library is already loaded, so asking does not load
    // it. A handle obtained this way still counts as a reference and has to be closed.
    if (void* handle = dlopen(name, RTLD_NOW | RTLD_NOLOAD)) {
      dlclose(handle);
      return true;
    }
  }
  return false;
}

TEST(HttpStart, ARequestLoadsTheHttpLibraryOnTheNextPollNotWhileItIsAskedFor) {
  // A fresh process of its own: in this one earlier tests have loaded libcurl already.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The exit code tells which step failed: 2 if the library was there from the start, 3 if Get
  // loaded it or did not leave one request pending, 4 if the poll did not load it.
  EXPECT_EXIT(
      {
        if (CurlLoaded()) std::_Exit(2);
        HttpClient::Get("http://127.0.0.1:9/", [](const HttpResponse&) {});
        if (CurlLoaded() || HttpClient::PendingCount() != 1) std::_Exit(3);
        HttpClient::PollAll();
        std::_Exit(CurlLoaded() ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
}

// A space becomes "+", so a real plus must become "%2B". Text is escaped byte by byte, so ペ gives
// "%E3%83%9A". The tilde is escaped and the asterisk is not, which differs from ordinary URL
// escaping. A pair of empty strings still adds "&=", and a line feed stays a single "%0A".
TEST(HttpForm, EncodeFormEscapesWhatAFormMayNotCarry) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> fields;
    std::string body;
  } cases[] = {
      {{}, ""},
      {{{"id", "paint-room_1.0*"}}, "id=paint-room_1.0*"},
      {{{"a b", "x&y=z+%"}, {"", ""}}, "a+b=x%26y%3Dz%2B%25&="},
      {{{"name", "ペンキ"}, {"path", "/play?id=~"}}, "name=%E3%83%9A%E3%83%B3%E3%82%AD&path=%2Fplay%3Fid%3D%7E"},
      {{{"line", "1\n2"}}, "line=1%0A2"},
  };
  for (const Case& c : cases) EXPECT_EQ(HttpClient::EncodeForm(c.fields), c.body);
}

TEST_F(HttpTest, ConnectionFailuresAreConnectionErrors) {
  struct Case {
    const char* name;
    std::string url;
    std::string extraCa;  // the authority file for this case
  };
  const std::string trusted = (*dir / "cert.pem").string();
  const Case cases[] = {
      {"refused", "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/hello", trusted},
      {"untrusted certificate", Url("/hello"), ""},
      {"not http", "file:///etc/hostname", trusted},
      {"header smuggled into the address", Url("/hello\r\nX-Injected: 1"), trusted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the trusted file from SetUp, so that the second case meets a server whose
    // certificate nothing vouches for.
    HttpClient::SetExtraCaFile(c.extraCa);
    auto response = Fetch(&HttpClient::Get, c.url);
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->outcome, HttpOutcome::ConnectionError);
    // No HTTP answer was accepted, so there is no status to report, and the reason is found in the
    // error text.
    EXPECT_EQ(response->status, 0);
    EXPECT_FALSE(response->error.empty());
    EXPECT_EQ(response->body, "");
  }
}

TEST_F(HttpTest, SlowAnswerEndsWithTheTimeOut) {
  // The page holds its answer for 10 s, so the limit of 0.3 s is what ends the request.
  HttpClient::SetTotalTimeout(0.3);
  auto response = Fetch(&HttpClient::Get, Url("/slow"));
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->outcome, HttpOutcome::ConnectionError);
  EXPECT_NE(response->error.find("timed out"), std::string::npos) << response->error;
}

TEST_F(HttpTest, ARequestsOwnTimeOutWinsOverTheClientsInBothDirections) {
  // A server that takes the connection and never says a word: the TLS handshake hangs.
  const int silent = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // Nothing ever accepts. The kernel completes the TCP connection from the backlog, so the client
  // gets past connecting and then waits for a handshake reply.
  ASSERT_EQ(listen(silent, 4), 0);
  socklen_t len = sizeof addr;
  getsockname(silent, reinterpret_cast<sockaddr*>(&addr), &len);
  const std::string silentUrl = "https://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/hello";

  struct Case {
    const char* name;
    std::string url;
    double clientTotal, requestTotal;
    // The lower bound lies just under the limit that should win. The upper one leaves room for a
    // slow machine but stays below the limit that should lose, such as 3 s against the client's 10
    // s and 30 s.
    double atLeast, below;  // seconds the request takes to time out
    // For a single request, -1 takes the client's connect limit and 0 sets none. The last two rows
    // differ in this alone: with a client limit of 0.2 s, 0 lets the attempt run to its total of
    // 0.8 s, while -1 ends it after about 0.2 s.
    double clientConnect = 10, requestConnect = -1;
  };
  const Case cases[] = {
      // A short attempt is not stretched by the client's 10 s connect limit nor its total one.
      {"silent server, short attempt", silentUrl, 30, 0.4, 0.3, 3},
      {"slow answer, short attempt", Url("/slow"), 30, 0.4, 0.3, 3},
      // A longer attempt is not cut by a shorter client-wide limit.
      {"slow answer, longer attempt", Url("/slow"), 0.2, 0.8, 0.7, 5},
      // A caller that times its attempts itself is not cut short by the client's connect limit.
      {"silent server, no connect limit of its own", silentUrl, 30, 0.8, 0.7, 5, 0.2, 0},
      {"silent server, the client's connect limit", silentUrl, 30, 0.8, 0.15, 0.6, 0.2, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpClient::SetConnectTimeout(c.clientConnect);
    HttpClient::SetTotalTimeout(c.clientTotal);
    const auto start = std::chrono::steady_clock::now();
    auto response = Fetch(&HttpClient::Get, c.url, nullptr, HttpRequestOptions{c.requestTotal, c.requestConnect});
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->outcome, HttpOutcome::ConnectionError);
    // libcurl says "timed out", or "SSL connection timeout" when the handshake was under way.
    EXPECT_TRUE(response->error.find("imed out") != std::string::npos ||
                response->error.find("timeout") != std::string::npos)
        << response->error;
    EXPECT_GE(took, c.atLeast);
    EXPECT_LT(took, c.below);
  }
  close(silent);
}

TEST_F(HttpTest, AbortedRequestNeverCallsBack) {
  int calls = 0;
  // Earlier tests may have reached the slow page already, so the wait below looks for a rise above
  // this count.
  const int entered = [] {
    std::lock_guard<std::mutex> lock(slowMutex);
    return slowEntered;
  }();
  auto request = HttpClient::Get(Url("/slow"), [&](const HttpResponse&) { ++calls; });
  // Wait until the server is working on it, so that the abort ends a live transfer.
  ASSERT_TRUE(PollUntil([&] {
    std::lock_guard<std::mutex> lock(slowMutex);
    return slowEntered > entered;
  }));
  // The abort takes effect at once: the request is done and no longer pending before another poll
  // has run.
  request->Abort();
  EXPECT_TRUE(request->IsDone());
  EXPECT_TRUE(request->IsAborted());
  EXPECT_EQ(HttpClient::PendingCount(), 0);
  request->Abort();  // twice is harmless
  for (int i = 0; i < 10; ++i) HttpClient::PollAll();
  EXPECT_EQ(calls, 0);

  // Aborting a request that another one's callback still waits behind does not disturb it.
  std::optional<HttpResponse> other;
  auto first = HttpClient::Get(Url("/hello"), [&](const HttpResponse& r) { other = r; });
  auto second = HttpClient::Get(Url("/hello"), [&](const HttpResponse&) { ++calls; });
  // No poll has run since both were started, so this one is withdrawn while the first still waits
  // for its answer.
  second->Abort();
  ASSERT_TRUE(PollUntil([&] { return other.has_value(); }));
  EXPECT_EQ(other->outcome, HttpOutcome::Success);
  EXPECT_EQ(calls, 0);
}

TEST_F(HttpTest, RedirectsAreFollowedButNeverToPlainHttp) {
  auto moved = Fetch(&HttpClient::Get, Url("/moved"));
  ASSERT_TRUE(moved.has_value());
  // The callback sees the final page, not the redirect that led to it.
  EXPECT_EQ(moved->outcome, HttpOutcome::Success);
  EXPECT_EQ(moved->body, "hello, 世界");
  auto downgrade = Fetch(&HttpClient::Get, Url("/downgrade"));
  ASSERT_TRUE(downgrade.has_value());
  EXPECT_EQ(downgrade->outcome, HttpOutcome::ConnectionError);
  EXPECT_NE(downgrade->error.find("http"), std::string::npos) << downgrade->error;
}

TEST_F(HttpTest, CallbacksMayStartTheNextRequest) {
  // What a retrying client does: the answer to one request starts another.
  std::vector<std::string> bodies;
  // A std::function, because a lambda cannot name itself. It is captured by reference, so it must
  // outlive the last request in the chain.
  std::function<void(const HttpResponse&)> next = [&](const HttpResponse& r) {
    bodies.push_back(r.body);
    // The first answer makes the size 1 and the second makes it 2, and both start another request.
    // The third makes it 3 and ends the chain.
    if (bodies.size() < 3) HttpClient::Get(Url("/hello"), next);
    HttpClient::PollAll();  // harmless from inside a callback
  };
  HttpClient::Get(Url("/missing"), next);
  ASSERT_TRUE(PollUntil([&] { return bodies.size() == 3; }));
  EXPECT_EQ(bodies, (std::vector<std::string>{"no such page", "hello, 世界", "hello, 世界"}));
}

TEST_F(HttpTest, WithdrawnTrustAppliesToKeptConnectionsToo) {
  // Leaves behind a connection whose certificate was already checked. Reusing it would skip that
  // check, so the failure below shows that a new handshake took place.
  auto trusted = Fetch(&HttpClient::Get, Url("/hello"));
  ASSERT_TRUE(trusted.has_value());
  ASSERT_EQ(trusted->outcome, HttpOutcome::Success);
  HttpClient::SetExtraCaFile("");  // the server keeps the connection open, but it must not be reused
  auto untrusted = Fetch(&HttpClient::Get, Url("/hello"));
  ASSERT_TRUE(untrusted.has_value());
  EXPECT_EQ(untrusted->outcome, HttpOutcome::ConnectionError);
}

TEST_F(HttpTest, OversizedAnswerIsRefused) {
  // The page is 13 bytes long: 7 for "hello, " and 3 for each of the two characters after it.
  HttpClient::SetMaxBodyBytes(4);
  auto response = Fetch(&HttpClient::Get, Url("/hello"));
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->outcome, HttpOutcome::ConnectionError);
  EXPECT_NE(response->error.find("larger than 4 bytes"), std::string::npos) << response->error;
}

TEST_F(HttpTest, UnusableAuthorityFileIsLogged) {
  const fs::path junk = *dir / "junk.pem";
  std::FILE* f = std::fopen(junk.c_str(), "wb");
  std::fputs("not a certificate", f);
  std::fclose(f);
  for (const fs::path& file : {junk, *dir / "absent.pem"}) {
    // A new capture for each file, so the message about the first cannot satisfy the check for the
    // second. It exists before the call because the error is logged while the file is being set.
    LogCapture log;
    HttpClient::SetExtraCaFile(file.string());
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string())) << log.Dump();
  }
  // Only the system's authorities remain, so the test server is not trusted.
  auto response = Fetch(&HttpClient::Get, Url("/hello"));
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->outcome, HttpOutcome::ConnectionError);
}

}  // namespace
