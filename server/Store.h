// Where the counts live. Every operation may be called from many threads at once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Stats {

enum class Counter { Play, Complete };

struct RoomCounts {
  std::int64_t play = 0;
  std::int64_t complete = 0;
};

class Store {
 public:
  virtual ~Store() = default;
  // Adds one to the room's counter and answers the new value once it is durable; nothing when the
  // store failed (logged), in which case the count did not happen or is not known to have happened.
  virtual std::optional<std::int64_t> Add(const std::string& room, Counter counter) = 0;
  // Nothing when the store failed (logged). A room never counted reads as zero.
  virtual std::optional<RoomCounts> Read(const std::string& room) = 0;
  // Whether the store answers.
  virtual bool Ping() = 0;
};

// Opens (and creates on first use) the store; on failure answers nothing and says why in `error`.
std::unique_ptr<Store> OpenSqliteStore(const std::string& path, std::string& error);
std::unique_ptr<Store> OpenPostgresStore(const std::string& connection, int connections, std::string& error);

// Whether every host a PostgreSQL connection string names is a local socket or a loopback address;
// any other is connected to over verified TLS unless the string sets its own sslmode.
bool IsLocalPostgres(const std::string& connection);
// A connection string fit for a log: every setting but the password.
std::string DescribePostgresConnection(const std::string& connection);

}  // namespace Stats
