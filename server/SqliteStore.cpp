// The embedded store: one SQLite file in WAL mode. Every count goes through one writer thread that
// commits whatever has queued up in a single transaction (group commit) and only then answers the
// requests in it, so one fsync serves many requests and none is answered before it is on disk.
#include <sqlite3.h>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "server/ServerLog.h"
#include "server/Store.h"

namespace Stats {

namespace {

constexpr int BUSY_TIMEOUT_MS = 1000;
constexpr std::size_t MAX_BATCH = 1024;

const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS room_counts ("
    " id TEXT PRIMARY KEY,"
    " play INTEGER NOT NULL DEFAULT 0,"
    " complete INTEGER NOT NULL DEFAULT 0)";
const char* ADD_PLAY =
    "INSERT INTO room_counts (id, play) VALUES (?1, 1)"
    " ON CONFLICT (id) DO UPDATE SET play = room_counts.play + 1 RETURNING play";
const char* ADD_COMPLETE =
    "INSERT INTO room_counts (id, complete) VALUES (?1, 1)"
    " ON CONFLICT (id) DO UPDATE SET complete = room_counts.complete + 1 RETURNING complete";
const char* READ = "SELECT play, complete FROM room_counts WHERE id = ?1";

struct Statement {
  sqlite3_stmt* handle = nullptr;
  ~Statement() { sqlite3_finalize(handle); }
};

// One connection with its prepared statements.
class Connection {
 public:
  // close_v2 lets the statements, finalised after this body, go last.
  ~Connection() { sqlite3_close_v2(db); }

  bool Open(const std::string& path, bool writer, std::string& error) {
    const int flags = writer ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX
                             : SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) return Fail("cannot open " + path, error);
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    if (writer) {
      // FULL: in WAL mode NORMAL may lose the last commits on power loss, and an answered rank must
      // never be lost.
      if (!Exec("PRAGMA journal_mode=WAL", error) || !Exec("PRAGMA synchronous=FULL", error) ||
          !Exec(SCHEMA, error))
        return false;
      std::string mode;
      if (!QueryText("PRAGMA journal_mode", mode, error)) return false;
      if (mode != "wal") return Fail(path + " cannot use write-ahead logging", error);
      if (!Prepare(ADD_PLAY, add[0], error) || !Prepare(ADD_COMPLETE, add[1], error)) return false;
    }
    return Prepare(READ, read, error);
  }

  bool Exec(const char* sql, std::string& error) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    return Fail(sql, error);
  }

  // The new value, or nothing on failure.
  std::optional<std::int64_t> Add(const std::string& room, Counter counter, std::string& error) {
    sqlite3_stmt* s = add[counter == Counter::Play ? 0 : 1].handle;
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, room.data(), static_cast<int>(room.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s) != SQLITE_ROW) {
      Fail("count", error);
      sqlite3_reset(s);
      return std::nullopt;
    }
    const std::int64_t value = sqlite3_column_int64(s, 0);
    // Finishing the statement is what applies the change.
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE) {
      Fail("count", error);
      return std::nullopt;
    }
    return value;
  }

  std::optional<RoomCounts> Read(const std::string& room, std::string& error) {
    sqlite3_stmt* s = read.handle;
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, room.data(), static_cast<int>(room.size()), SQLITE_TRANSIENT);
    RoomCounts counts;
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
      counts.play = sqlite3_column_int64(s, 0);
      counts.complete = sqlite3_column_int64(s, 1);
    } else if (rc != SQLITE_DONE) {
      Fail("read", error);
      sqlite3_reset(s);
      return std::nullopt;
    }
    sqlite3_reset(s);
    return counts;
  }

 private:
  bool Fail(const std::string& what, std::string& error) {
    error = what + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
    return false;
  }
  bool Prepare(const char* sql, Statement& statement, std::string& error) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement.handle, nullptr) == SQLITE_OK) return true;
    return Fail(sql, error);
  }
  bool QueryText(const char* sql, std::string& out, std::string& error) {
    Statement s;
    if (!Prepare(sql, s, error)) return false;
    if (sqlite3_step(s.handle) != SQLITE_ROW) return Fail(sql, error);
    const unsigned char* text = sqlite3_column_text(s.handle, 0);
    out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    return true;
  }

  sqlite3* db = nullptr;
  Statement add[2];
  Statement read;
};

class SqliteStore final : public Store {
 public:
  explicit SqliteStore(std::string path) : path(std::move(path)) {}

  ~SqliteStore() override {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    if (writerThread.joinable()) writerThread.join();
  }

  bool Open(std::string& error) {
    if (!writer.Open(path, true, error)) return false;
    writerThread = std::thread([this] { WriteLoop(); });
    return true;
  }

  std::optional<std::int64_t> Add(const std::string& room, Counter counter) override {
    std::future<std::optional<std::int64_t>> answer;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (stopping) return std::nullopt;
      queue.push_back({room, counter, {}});
      answer = queue.back().promise.get_future();
    }
    wake.notify_one();
    return answer.get();
  }

  std::optional<RoomCounts> Read(const std::string& room) override {
    Lease lease(*this);
    if (lease.connection == nullptr) return std::nullopt;
    std::string error;
    auto counts = lease.connection->Read(room, error);
    if (!counts) ServerLog::Error("SQLite store: " + error);
    return counts;
  }

  bool Ping() override { return Read("").has_value(); }

 private:
  struct Pending {
    std::string room;
    Counter counter;
    std::promise<std::optional<std::int64_t>> promise;
  };

  // A reader connection taken from the pool for one call; readers never wait for the writer.
  struct Lease {
    explicit Lease(SqliteStore& store) : store(store) {
      {
        std::lock_guard<std::mutex> lock(store.readersMutex);
        if (!store.readers.empty()) {
          connection = std::move(store.readers.back());
          store.readers.pop_back();
          return;
        }
      }
      auto fresh = std::make_unique<Connection>();
      std::string error;
      if (fresh->Open(store.path, false, error)) connection = std::move(fresh);
      else ServerLog::Error("SQLite store: " + error);
    }
    ~Lease() {
      if (connection == nullptr) return;
      std::lock_guard<std::mutex> lock(store.readersMutex);
      store.readers.push_back(std::move(connection));
    }
    SqliteStore& store;
    std::unique_ptr<Connection> connection;
  };

  void WriteLoop() {
    for (;;) {
      std::deque<Pending> batch;
      {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (queue.empty()) return;  // stopping, and nothing is waiting
        while (!queue.empty() && batch.size() < MAX_BATCH) {
          batch.push_back(std::move(queue.front()));
          queue.pop_front();
        }
      }
      Commit(batch);
    }
  }

  void Commit(std::deque<Pending>& batch) {
    std::string error;
    std::vector<std::int64_t> values;
    values.reserve(batch.size());
    bool ok = writer.Exec("BEGIN IMMEDIATE", error);
    for (std::size_t i = 0; ok && i < batch.size(); ++i) {
      auto value = writer.Add(batch[i].room, batch[i].counter, error);
      if (value) values.push_back(*value);
      else ok = false;
    }
    ok = ok && writer.Exec("COMMIT", error);
    if (!ok) {
      ServerLog::Error("SQLite store: " + error + " (" + std::to_string(batch.size()) + " counts refused)");
      std::string ignored;
      writer.Exec("ROLLBACK", ignored);
      for (auto& pending : batch) pending.promise.set_value(std::nullopt);
      return;
    }
    for (std::size_t i = 0; i < batch.size(); ++i) batch[i].promise.set_value(values[i]);
  }

  const std::string path;
  Connection writer;  // used by the writer thread only
  std::thread writerThread;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Pending> queue;
  bool stopping = false;
  std::mutex readersMutex;
  std::vector<std::unique_ptr<Connection>> readers;
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path, std::string& error) {
  auto store = std::make_unique<SqliteStore>(path);
  if (!store->Open(error)) return nullptr;
  return store;
}

}  // namespace Stats
