/*
 * Turns the command line into a ServerOptions and refuses combinations the server cannot start
 * with. ParseServerOptions walks the arguments once, storing each value as it is checked, and then
 * tests the options against each other, since they may come in any order. The helpers above it
 * check numbers, room ids and the rooms file. Parsing stops at the first error, with what was
 * already stored left in `options`.
 */
#include "server/ServerOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace Stats {

namespace {

constexpr std::size_t MAX_ROOM_ID = 64;

// Accepts the text only if strtod consumes all of it and the result is finite and within low to
// high, both included. On failure `out` keeps its value, so a default survives.
bool ParseNumber(const std::string& text, double low, double high, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so an old value would look like a
  // failure.
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value) || value < low || value > high)
    return false;
  out = value;
  return true;
}

bool ParseInteger(const std::string& text, int low, int high, int& out) {
  double value = 0;
  // The digit test rules out signs, spaces, fractions and forms such as "1e3" that strtod would
  // take; empty text passes it but fails in ParseNumber. The range is checked before the cast, so
  // "65536" for a port is refused rather than converted.
  if (text.find_first_not_of("0123456789") != std::string::npos || !ParseNumber(text, low, high, value)) return false;
  out = static_cast<int>(value);
  return true;
}

bool ReadRoomsFile(const std::string& path, std::vector<std::string>& rooms, std::string& problem) {
  std::ifstream file(path);
  if (!file) {
    problem = "cannot read the rooms file " + path;
    return false;
  }
  std::string line;
  // Blank and comment lines count too, so the number in an error matches the line in the file.
  for (int number = 1; std::getline(file, line); ++number) {
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    // Including \r lets files with Windows line ends through. For "\tr1 # x" the cut leaves "\tr1
    // ", first is 1 and last is 2, giving the two characters "r1".
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) continue;
    const auto last = line.find_last_not_of(" \t\r");
    const std::string id = line.substr(first, last - first + 1);
    if (!IsValidRoomId(id)) {
      problem = path + ":" + std::to_string(number) + ": not a room id: " + id;
      return false;
    }
    rooms.push_back(id);
  }
  return true;
}

}  // namespace

bool IsValidRoomId(const std::string& id) {
  if (id.empty() || id.size() > MAX_ROOM_ID) return false;
  // Explicit ASCII ranges keep the result independent of the locale; bytes of multi-byte
  // characters are refused.
  for (unsigned char c : id) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool ParseServerOptions(int argc, char** argv, ServerOptions& options, std::string& problem) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    std::string text;
    // Moves `i` onto the value, so the loop does not read it as an option. Whatever follows is
    // taken, even if it starts with "--".
    auto value = [&] {
      if (i + 1 >= argc) {
        problem = arg + " needs a value";
        return false;
      }
      text = argv[++i];
      return true;
    };
    auto bad = [&](const std::string& wanted) {
      problem = arg + " wants " + wanted + ", not " + text;
      return false;
    };
    if (arg == "--http") {
      options.plainHttp = true;
    } else if (arg == "--trust-proxy") {
      options.trustProxy = true;
    } else if (arg == "--help" || arg == "-h") {
      // The empty problem is what tells a call for help from an error.
      problem.clear();
      return false;
    } else if (arg == "--cert" || arg == "--key" || arg == "--listen" || arg == "--sqlite" || arg == "--data-dir" ||
               arg == "--postgres") {
      if (!value()) return false;
      // The checks after the loop read an empty field as "not given", so an empty value must not
      // get through.
      if (text.empty()) return bad("a value");
      std::string& field = arg == "--cert"       ? options.certFile
                           : arg == "--key"      ? options.keyFile
                           : arg == "--listen"   ? options.listenAddress
                           : arg == "--sqlite"   ? options.sqliteFile
                           : arg == "--data-dir" ? options.dataDir
                                                 : options.postgres;
      field = text;
    } else if (arg == "--room") {
      if (!value()) return false;
      if (!IsValidRoomId(text)) return bad("1 to 64 letters, digits, '.', '_' or '-'");
      options.rooms.push_back(text);
    } else if (arg == "--rooms-file") {
      // ReadRoomsFile sets `problem` itself, so bad() is not used here. Its rooms are added to
      // those from --room.
      if (!value() || !ReadRoomsFile(text, options.rooms, problem)) return false;
    } else if (arg == "--port") {
      if (!value()) return false;
      if (!ParseInteger(text, 0, 65535, options.port)) return bad("a port number from 0 to 65535");
    } else if (arg == "--threads") {
      if (!value()) return false;
      if (!ParseInteger(text, 1, 256, options.threads)) return bad("a number from 1 to 256");
    } else if (arg == "--max-connections") {
      if (!value()) return false;
      if (!ParseInteger(text, 1, 10000000, options.maxConnections)) return bad("a number from 1 to 10000000");
    } else if (arg == "--max-connections-per-address") {
      if (!value()) return false;
      // -1, which stands for the default, cannot be typed because ParseInteger takes digits only;
      // 0 therefore remains a distinct choice.
      if (!ParseInteger(text, 0, 10000000, options.maxPerAddress)) return bad("a number (0 for no cap)");
    } else if (arg == "--head-timeout" || arg == "--idle-timeout") {
      if (!value()) return false;
      double& field = arg == "--head-timeout" ? options.headTimeout : options.idleTimeout;
      if (!ParseNumber(text, 0.01, 86400, field)) return bad("seconds, from 0.01 to 86400");
    } else if (arg == "--rate-limit") {
      if (!value()) return false;
      if (!ParseNumber(text, 0, 1e9, options.rateLimit)) return bad("requests per second (0 for none)");
    } else if (arg == "--rate-burst") {
      if (!value()) return false;
      if (!ParseNumber(text, 1, 1e9, options.rateBurst)) return bad("a number of requests, at least 1");
    } else if (arg == "--log-level") {
      if (!value()) return false;
      if (text == "error") options.logLevel = LogLevel::Error;
      else if (text == "info") options.logLevel = LogLevel::Info;
      else if (text == "debug") options.logLevel = LogLevel::Debug;
      else return bad("error, info or debug");
    } else {
      problem = "unknown option " + arg;
      return false;
    }
  }
  // The right side is true when a certificate or key was given. Equality thus catches both --http
  // with either of them and no --http with neither.
  if (options.plainHttp == !(options.certFile.empty() && options.keyFile.empty())) {
    problem = options.plainHttp ? "--http serves no certificate: drop --cert and --key"
                                : "give --cert FILE and --key FILE, or --http behind a proxy";
    return false;
  }
  // Reached without --http only if at least one of the two was given, so this catches the missing
  // other half.
  if (!options.plainHttp && (options.certFile.empty() || options.keyFile.empty())) {
    problem = "TLS needs both --cert and --key";
    return false;
  }
  if (options.rooms.empty()) {
    problem = "no room to count: give --room ID or --rooms-file FILE";
    return false;
  }
  if (!options.postgres.empty() && !(options.sqliteFile.empty() && options.dataDir.empty())) {
    problem = "--postgres excludes --sqlite and --data-dir";
    return false;
  }
  return true;
}

}  // namespace Stats
