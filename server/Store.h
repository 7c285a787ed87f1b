// Where the counts live. Every operation may be called from many threads at once, and answers
// through its callback: on the caller's thread before it returns when the answer is at hand, or
// later on a thread of the store's.
#pragma once

#include <cstdint>
#include <functional>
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
  using Counted = std::function<void(std::optional<std::int64_t>)>;
  using Read = std::function<void(std::optional<RoomCounts>)>;
  using Checked = std::function<void(bool)>;

  virtual ~Store() = default;
  // Adds one to the room's counter and answers the new value once it is durable; nothing when the
  // store failed (logged), in which case the count did not happen or is not known to have happened.
  virtual void Add(const std::string& room, Counter counter, Counted done) = 0;
  // Nothing when the store failed (logged). A room never counted reads as zero.
  virtual void ReadCounts(const std::string& room, Read done) = 0;
  // Whether a count could be written now (the reason logged when not).
  virtual void CheckWritable(Checked done) = 0;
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
