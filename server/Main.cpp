// stats_server: counts started games and escapes per room, for the game's statistics client.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "server/ServerLog.h"
#include "server/ServerOptions.h"
#include "server/StatsServer.h"
#include "server/Store.h"

using namespace Stats;

namespace {

constexpr int EXIT_CANNOT_START = 2;
constexpr int POSTGRES_CONNECTIONS = 16;

int Fail(const std::string& message) {
  ServerLog::Error(message);
  return EXIT_CANNOT_START;
}

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
    return std::filesystem::path(xdg) / "karv-stats";
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0')
    return std::filesystem::path(home) / ".local/share/karv-stats";
  return "karv-stats";
}

std::unique_ptr<Store> OpenStore(const ServerOptions& options, std::string& error) {
  if (!options.postgres.empty()) {
    ServerLog::Info("store: PostgreSQL, " + DescribePostgresConnection(options.postgres));
    return OpenPostgresStore(options.postgres, POSTGRES_CONNECTIONS, error);
  }
  std::filesystem::path file = options.sqliteFile;
  if (file.empty()) {
    const auto dir = options.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(options.dataDir);
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    file = dir / "stats.sqlite";
  }
  ServerLog::Info("store: SQLite, " + file.string());
  return OpenSqliteStore(file.string(), error);
}

}  // namespace

int main(int argc, char** argv) {
  ServerOptions options;
  std::string problem;
  if (!ParseServerOptions(argc, argv, options, problem)) {
    if (problem.empty()) {  // --help: the usage was asked for, and is the answer
      std::cout << SERVER_USAGE;
      return 0;
    }
    std::cerr << "stats_server: " << problem << "\n" << SERVER_USAGE;
    return EXIT_CANNOT_START;
  }
  ServerLog::SetLevel(options.logLevel);

  // Stop requests are taken by a thread of their own (every other thread inherits the mask), since
  // a signal handler may not stop the server itself; a client gone mid-answer must not end us, nor
  // a file-size limit reached by the store (the write fails instead, and the store says so).
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);

  std::string error;
  std::unique_ptr<Store> store = OpenStore(options, error);
  if (store == nullptr) return Fail("cannot open the store: " + error);
  StatsServer server(options, *store);
  if (!server.Bind(error)) return Fail(error);

  std::thread([&server, stopSignals] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    ServerLog::Info("stopping");
    server.Stop();
  }).detach();

  const std::string address =
      options.listenAddress.find(':') != std::string::npos ? "[" + options.listenAddress + "]" : options.listenAddress;
  // On standard output, so that whoever started us with --port 0 learns the port.
  std::printf("listening on %s://%s:%d\n", options.plainHttp ? "http" : "https", address.c_str(), server.Port());
  std::fflush(stdout);
  ServerLog::Info("counting " + std::to_string(options.rooms.size()) + " room(s)");
  if (!server.Run()) return Fail("serving failed");
  return 0;
}
