// Real servers for the tests: the statistics server as a child process, and a PostgreSQL made for
// the run in a temporary folder. Every child dies with the test process, even when it crashes.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/testing/TempDir.h"

namespace StatsTest {

namespace fs = std::filesystem;

// A fresh folder, removed with everything in it when this goes away.
using TempDir = Engine::TempDir;

// A port on 127.0.0.1 that nobody listened on a moment ago.
int FreePort();

// A self-signed certificate for 127.0.0.1 and its key, made with the openssl command.
bool MakeCertificate(const fs::path& certFile, const fs::path& keyFile);

// One certificate for 127.0.0.1 for the whole run (made on first use), for tests that trust it as an
// extra authority.
struct SharedCertificateFiles {
  TempDir dir;
  fs::path cert = dir.Path() / "cert.pem", key = dir.Path() / "key.pem";
  bool made = MakeCertificate(cert, key);
};
SharedCertificateFiles& SharedCertificate();

struct CommandResult {
  int exitCode = -1;
  std::string output;  // standard output and error together
};
CommandResult RunCommand(const std::vector<std::string>& argv);

// Whether this build made stats_server (it does unless configured with KARV_BUILD_SERVER=OFF); a test
// that needs it skips without it: SKIP_WITHOUT_STATS_SERVER().
bool ServerBuilt();
#define SKIP_WITHOUT_STATS_SERVER() \
  if (!::StatsTest::ServerBuilt()) GTEST_SKIP() << "this build has no stats_server (KARV_BUILD_SERVER=OFF)"

// stats_server started with `args` (and --port 0 unless they name a port), through `wrapper` when
// given (a command that runs the rest of its command line, such as prlimit); never started in a build
// without it.
class ServerProcess {
 public:
  ServerProcess(const std::vector<std::string>& args, const fs::path& logFile,
                const std::vector<std::string>& wrapper = {});
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  bool Started() const { return port > 0; }
  int Port() const { return port; }
  // What it wrote to standard error, so far.
  std::string Log() const;
  // Sends the signal and waits for the process to end; answers its exit code (-1 after a signal).
  int Stop(int signal);

 private:
  pid_t pid = -1;
  int port = 0;
  fs::path logFile;
};

// A TCP connection to 127.0.0.1 from any loopback address, for clients that misbehave on purpose.
class RawClient {
 public:
  RawClient(int port, const std::string& from = "127.0.0.1");
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool Connected() const { return fd >= 0; }
  bool Send(std::string_view bytes);
  // What the server sends until it closes the connection, or until `seconds` pass.
  std::string ReadUntilClosed(double seconds);
  // Whether the server closed the connection (or reset it) within `seconds`; what came before is
  // dropped.
  bool ClosedWithin(double seconds) { return ReadUntilClosed(seconds), closed; }
  // One answer's status line, waiting at most `seconds`; "" without one.
  std::string StatusLine(double seconds);

 private:
  // Reads what comes before `end`; false once the connection is closed or the time is up.
  bool ReceiveUntil(std::chrono::steady_clock::time_point end);

  int fd = -1;
  bool closed = false;
  std::string pending;
};

// A PostgreSQL server of the test's own, with a password-protected role, on a free loopback port.
class Postgres {
 public:
  // The one of the test run, started on first use and stopped when the run ends; nothing (with
  // Problem() saying why) when it cannot start.
  static Postgres* Shared();
  static const std::string& Problem();
  static void StopShared();

  ~Postgres();
  // A new empty database; its connection string (with the password) for the server.
  std::string NewDatabase();
  std::string ConnectionString(const std::string& database) const;
  const std::string& Password() const { return password; }
  bool Start(std::string& error);  // the same data and port again after Stop()
  void Stop();

 private:
  Postgres() = default;
  bool Init(std::string& error);

  // Under /tmp whatever TMPDIR says: the server runs as another user, who must reach its folder.
  TempDir dir{"karv-postgres", "/tmp"};
  fs::path bin;
  int port = 0;
  pid_t pid = -1;
  std::string password;
  int databases = 0;
};

}  // namespace StatsTest
