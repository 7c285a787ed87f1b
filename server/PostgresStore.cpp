// The shared store: PostgreSQL through libpq. Counts are group-committed: a group's increment of a
// room's counter is one atomic statement that answers the new value, and the group's requests share
// out the block of values it added. So any number of server processes on one database hand out
// unique, gap-free values, and the server itself keeps no state.
#include <libpq-fe.h>
#include <poll.h>

#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "server/GroupCommit.h"
#include "server/ServerLog.h"
#include "server/Store.h"

namespace Stats {

namespace {

// Serialises the schema set-up of servers that start together (any fixed number will do).
constexpr const char* SCHEMA =
    "BEGIN;"
    "SELECT pg_advisory_xact_lock(7415223);"
    "CREATE TABLE IF NOT EXISTS room_counts ("
    " id text PRIMARY KEY,"
    " play bigint NOT NULL DEFAULT 0,"
    " complete bigint NOT NULL DEFAULT 0);"
    "COMMIT;";

constexpr const char* CONNECT_TIMEOUT_SECONDS = "5";

struct Query {
  const char* name;
  const char* sql;
  int parameters = 1;
};
constexpr Query ADD_PLAY{"add_play",
                         "INSERT INTO room_counts (id, play) VALUES ($1, $2::bigint)"
                         " ON CONFLICT (id) DO UPDATE SET play = room_counts.play + $2::bigint RETURNING play",
                         2};
constexpr Query ADD_COMPLETE{"add_complete",
                             "INSERT INTO room_counts (id, complete) VALUES ($1, $2::bigint)"
                             " ON CONFLICT (id) DO UPDATE SET complete = room_counts.complete + $2::bigint"
                             " RETURNING complete",
                             2};
constexpr Query READ{"read", "SELECT play, complete FROM room_counts WHERE id = $1"};
// Refused, changing nothing, where no transaction may write (a standby, a read-only database).
constexpr const char* WRITE_CHECK = "UPDATE room_counts SET play = play WHERE false";

struct Result {
  explicit Result(PGresult* handle) : handle(handle) {}
  ~Result() { PQclear(handle); }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  PGresult* handle;
};

std::string ErrorText(PGconn* connection) {
  std::string text = connection != nullptr ? PQerrorMessage(connection) : "out of memory";
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

bool IsLocalPostgres(const std::string& connection) {
  char* problem = nullptr;
  PQconninfoOption* options = PQconninfoParse(connection.c_str(), &problem);
  if (options == nullptr) {
    PQfreemem(problem);
    return false;
  }
  bool local = true;
  bool named = false;
  for (PQconninfoOption* o = options; o->keyword != nullptr; ++o) {
    const std::string key = o->keyword;
    if ((key != "host" && key != "hostaddr") || o->val == nullptr || o->val[0] == '\0') continue;
    named = true;
    std::string hosts = o->val;
    for (std::size_t start = 0; start <= hosts.size();) {
      std::size_t end = hosts.find(',', start);
      if (end == std::string::npos) end = hosts.size();
      const std::string host = hosts.substr(start, end - start);
      local = local && (host.empty() || host[0] == '/' || host[0] == '@' || host == "localhost" ||
                        host.rfind("127.", 0) == 0 || host == "::1");
      start = end + 1;
    }
  }
  PQconninfoFree(options);
  // No host at all: libpq's default, a local socket (unless PGHOST says otherwise).
  if (!named) {
    const char* env = std::getenv("PGHOST");
    return env == nullptr || env[0] == '\0' || env[0] == '/';
  }
  return local;
}

namespace {

class Connection {
 public:
  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { PQfinish(handle); }

  // Connects, or reconnects a connection that broke, runs `setup` if given, and prepares the
  // statements.
  bool Ready(const std::string& connection, std::string& error, const char* setup = nullptr) {
    if (handle != nullptr && PQstatus(handle) == CONNECTION_OK) {
      // A database that went away has said so on the idle socket; reading that marks the
      // connection bad, so that a restart costs no request.
      pollfd idle{PQsocket(handle), POLLIN, 0};
      if (poll(&idle, 1, 0) > 0) PQconsumeInput(handle);
      if (PQstatus(handle) == CONNECTION_OK) return true;
    }
    if (handle == nullptr) {
      // Defaults that the connection string's own settings override: a database that cannot be
      // reached fails the request in a bounded time, and one across a network must prove who it
      // is before it is trusted with the counts (libpq alone would settle for an unverified peer).
      std::vector<const char*> keys = {"connect_timeout"}, values = {CONNECT_TIMEOUT_SECONDS};
      if (!IsLocalPostgres(connection)) {
        keys.push_back("sslmode");
        values.push_back("verify-full");
      }
      keys.insert(keys.end(), {"dbname", nullptr});
      values.insert(values.end(), {connection.c_str(), nullptr});
      handle = PQconnectdbParams(keys.data(), values.data(), 1);
    } else PQreset(handle);
    if (handle == nullptr || PQstatus(handle) != CONNECTION_OK) {
      error = "cannot connect: " + ErrorText(handle);
      return false;
    }
    if (setup != nullptr && !Run(setup, error)) {
      error = "cannot create the schema: " + error;
      return false;
    }
    for (const Query& query : {ADD_PLAY, ADD_COMPLETE, READ}) {
      Result result(PQprepare(handle, query.name, query.sql, query.parameters, nullptr));
      if (PQresultStatus(result.handle) != PGRES_COMMAND_OK) {
        error = std::string("cannot prepare ") + query.name + ": " + ErrorText(handle);
        return false;
      }
    }
    return true;
  }

  bool Run(const char* sql, std::string& error) {
    Result result(PQexec(handle, sql));
    const auto status = PQresultStatus(result.handle);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return true;
    error = ErrorText(handle);
    return false;
  }

  // Runs a prepared query; the result has a row of at least `columns` when it is not empty.
  std::unique_ptr<Result> Execute(const Query& query, const std::vector<std::string>& parameters, int columns,
                                  std::string& error) {
    std::vector<const char*> values;
    for (const auto& p : parameters) values.push_back(p.c_str());
    auto result = std::make_unique<Result>(
        PQexecPrepared(handle, query.name, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0));
    if (PQresultStatus(result->handle) != PGRES_TUPLES_OK || PQnfields(result->handle) < columns) {
      error = std::string(query.name) + ": " + ErrorText(handle);
      return nullptr;
    }
    return result;
  }

 private:
  PGconn* handle = nullptr;
};

std::int64_t Integer(const Result& result, int column) {
  return std::strtoll(PQgetvalue(result.handle, 0, column), nullptr, 10);
}

// Threads for the reads, which wait on the network and must not hold up the caller.
class TaskPool {
 public:
  explicit TaskPool(int threads) {
    for (int i = 0; i < threads; ++i) workers.emplace_back([this] { Loop(); });
  }
  // Runs what is queued, then stops.
  ~TaskPool() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    for (auto& worker : workers) worker.join();
  }
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;

  void Post(std::function<void()> task) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      tasks.push_back(std::move(task));
    }
    wake.notify_one();
  }

 private:
  void Loop() {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [this] { return stopping || !tasks.empty(); });
        if (tasks.empty()) return;
        task = std::move(tasks.front());
        tasks.pop_front();
      }
      task();
    }
  }

  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> tasks;
  bool stopping = false;
  std::vector<std::thread> workers;
};

class PostgresStore final : public Store {
 public:
  PostgresStore(std::string connection, int size) : connection(std::move(connection)), size(size) {}

  bool Open(std::string& error) {
    auto first = std::make_unique<Connection>();
    if (!first->Ready(connection, error, SCHEMA)) return false;
    idle.push_back(std::move(first));
    made = 1;
    committer = std::make_unique<GroupCommit>([this](std::vector<Increment>& increments) { return Apply(increments); },
                                              [this] { return CanBegin(); });
    readers = std::make_unique<TaskPool>(size);
    return true;
  }

  void Add(const std::string& room, Counter counter, Counted done) override {
    committer->Add(room, counter, std::move(done));
  }

  void ReadCounts(const std::string& room, Read done) override {
    readers->Post([this, room, done = std::move(done)] { done(ReadNow(room)); });
  }

  void CheckWritable(Checked done) override { committer->Check(std::move(done)); }

 private:
  std::optional<RoomCounts> ReadNow(const std::string& room) {
    std::optional<RoomCounts> counts;
    WithConnection([&](Connection& c, std::string& error) {
      auto result = c.Execute(READ, {room}, 2, error);
      if (result == nullptr) return false;
      counts.emplace();
      if (PQntuples(result->handle) > 0) {
        counts->play = Integer(*result, 0);
        counts->complete = Integer(*result, 1);
      }
      return true;
    });
    return counts;
  }

  bool CanBegin() {
    return WithConnection([](Connection& c, std::string& error) { return c.Run(WRITE_CHECK, error); });
  }

  // A group's increments, in one transaction when there are several. A count is never sent twice:
  // when its answer is lost the database may or may not have counted it, and a second try could
  // count it again.
  bool Apply(std::vector<Increment>& increments) {
    return WithConnection([&](Connection& c, std::string& error) {
      const bool several = increments.size() > 1;
      if (several && !c.Run("BEGIN", error)) return false;
      for (Increment& increment : increments) {
        auto result = c.Execute(increment.counter == Counter::Play ? ADD_PLAY : ADD_COMPLETE,
                                {increment.room, std::to_string(increment.by)}, 1, error);
        if (result == nullptr || PQntuples(result->handle) != 1) {
          if (result != nullptr) error = "a count answered no row";
          std::string ignored;
          if (several) c.Run("ROLLBACK", ignored);
          return false;
        }
        increment.after = Integer(*result, 0);
      }
      return !several || c.Run("COMMIT", error);
    });
  }

  // Runs `work` on a connection of the pool, (re)connected first; false (logged) when either fails.
  template <typename Work>
  bool WithConnection(Work work) {
    std::unique_ptr<Connection> lease = Take();
    std::string error;
    const bool ok = lease->Ready(connection, error) && work(*lease, error);
    if (ok) log.Succeeded();
    else log.Failed(error);
    Give(std::move(lease));
    return ok;
  }

  std::unique_ptr<Connection> Take() {
    std::unique_lock<std::mutex> lock(mutex);
    freed.wait(lock, [this] { return !idle.empty() || made < size; });
    if (!idle.empty()) {
      auto lease = std::move(idle.back());
      idle.pop_back();
      return lease;
    }
    ++made;
    return std::make_unique<Connection>();
  }

  void Give(std::unique_ptr<Connection> lease) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      idle.push_back(std::move(lease));
    }
    freed.notify_one();
  }

  const std::string connection;
  const int size;
  std::mutex mutex;
  std::condition_variable freed;
  std::vector<std::unique_ptr<Connection>> idle;
  int made = 0;
  FailureLog log{"PostgreSQL store: "};
  std::unique_ptr<GroupCommit> committer;  // declared last: these stop first
  std::unique_ptr<TaskPool> readers;
};

}  // namespace

std::unique_ptr<Store> OpenPostgresStore(const std::string& connection, int connections, std::string& error) {
  auto store = std::make_unique<PostgresStore>(connection, connections < 1 ? 1 : connections);
  if (!store->Open(error)) return nullptr;
  return store;
}

std::string DescribePostgresConnection(const std::string& connection) {
  char* problem = nullptr;
  PQconninfoOption* options = PQconninfoParse(connection.c_str(), &problem);
  if (options == nullptr) {
    PQfreemem(problem);
    return "(a connection string that cannot be read)";
  }
  std::string text;
  for (PQconninfoOption* o = options; o->keyword != nullptr; ++o) {
    if (o->val == nullptr || o->val[0] == '\0' || std::string(o->keyword) == "password") continue;
    if (!text.empty()) text += ' ';
    text += std::string(o->keyword) + "=" + o->val;
  }
  PQconninfoFree(options);
  return text.empty() ? "(libpq's defaults)" : text;
}

}  // namespace Stats
