// The command line of stats_server.
#pragma once

#include <string>
#include <vector>

#include "server/ServerLog.h"

namespace Stats {

struct ServerOptions {
  std::string listenAddress = "127.0.0.1";
  int port = 8443;         // 0: any free port (the one taken is printed)
  bool plainHttp = false;  // behind a proxy that ends TLS
  std::string certFile, keyFile;
  std::string sqliteFile;  // "" = stats.sqlite in dataDir
  std::string dataDir;     // "" = the user's data folder
  std::string postgres;    // a libpq connection string; "" = SQLite
  std::vector<std::string> rooms;
  double rateLimit = 10.0;     // /play and /complete per second and address (0: no limit)
  double rateBurst = 60.0;     // how many may come at once before the limit applies
  bool trustProxy = false;     // the client's address is the last one of X-Forwarded-For
  int threads = 0;             // serving threads (0: one per core)
  int maxConnections = 10000;  // open at once, in all (no more than the open-file limit allows)
  int maxPerAddress = -1;      // open at once from one client address (0: no cap; -1: the default)
  double headTimeout = 10.0;   // seconds for a request's whole head, from its first byte
  double idleTimeout = 5.0;    // seconds a connection may stay open with no request begun
  LogLevel logLevel = LogLevel::Info;

  // What maxPerAddress stands for: behind a proxy every connection comes from the proxy.
  int ConnectionsPerAddress() const { return maxPerAddress >= 0 ? maxPerAddress : trustProxy ? 0 : 64; }
};

inline constexpr const char* SERVER_USAGE =
    "usage: stats_server (--cert FILE --key FILE | --http) (--room ID ... | --rooms-file FILE)\n"
    "                    [--listen ADDRESS] [--port N] [--sqlite FILE | --data-dir DIR | --postgres CONNINFO]\n"
    "                    [--rate-limit PER_SECOND] [--rate-burst N] [--trust-proxy] [--threads N]\n"
    "                    [--max-connections N] [--max-connections-per-address N]\n"
    "                    [--head-timeout SECONDS] [--idle-timeout SECONDS] [--log-level error|info|debug]\n"
    "  --cert, --key       TLS certificate chain and private key (PEM)\n"
    "  --http              plain HTTP, for use behind a proxy that ends TLS\n"
    "  --room ID           a room whose games are counted (repeatable)\n"
    "  --rooms-file FILE   room ids, one a line ('#' starts a comment)\n"
    "  --listen ADDRESS    address to listen on (default 127.0.0.1)\n"
    "  --port N            port (default 8443; 0 takes a free one)\n"
    "  --sqlite FILE       the SQLite store (default: stats.sqlite in the data folder)\n"
    "  --data-dir DIR      the data folder (default: $XDG_DATA_HOME/karv-stats)\n"
    "  --postgres CONNINFO a PostgreSQL store shared by any number of servers (libpq connection string;\n"
    "                      keep the password in PGPASSFILE or PGPASSWORD rather than on the command line)\n"
    "  --rate-limit R      /play and /complete per second and client address (default 10; 0: none)\n"
    "  --rate-burst N      requests an address may send at once (default 60)\n"
    "  --trust-proxy       take the client's address from the last X-Forwarded-For entry\n"
    "  --threads N         serving threads (default: one per core)\n"
    "  --max-connections N connections open at once (default 10000); when full, the idlest are closed\n"
    "  --max-connections-per-address N\n"
    "                      connections one client address may hold (default 64, none with --trust-proxy;\n"
    "                      0: no cap); an IPv6 address counts with its /64\n"
    "  --head-timeout S    seconds for a request's whole head, from its first byte (default 10)\n"
    "  --idle-timeout S    seconds a connection may wait with no request begun (default 5)\n"
    "  --log-level LEVEL   error, info (default) or debug (one line per request)\n";

// Room ids: 1 to 64 letters, digits, '.', '_' or '-'.
bool IsValidRoomId(const std::string& id);

// False when the server should not start: `problem` says why ("" after --help).
bool ParseServerOptions(int argc, char** argv, ServerOptions& options, std::string& problem);

}  // namespace Stats
