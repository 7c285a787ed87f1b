// The embedded store: one SQLite file in WAL mode. Counts are group-committed, one transaction and
// one flush to disk for all the requests that queued up meanwhile.
//
// The file is the counts' only record, so the store holds on to the one it opened: once the path
// names another file (deleted, or replaced by a copy), counting stops for good. Going on would
// answer ranks into a file nobody will read again, and a restart on the new one would give them
// out a second time.
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "server/GroupCommit.h"
#include "server/ServerLog.h"
#include "server/Store.h"

namespace Stats {

namespace {

constexpr int BUSY_TIMEOUT_MS = 1000;
// How old the counts kept for reading may grow before they are read from the file again: what
// another process wrote shows within this.
constexpr auto REREAD_AFTER = std::chrono::milliseconds(100);

// Run at each start, so it must do nothing when the table exists. The zero defaults let an insert
// name one counter and leave the other out.
const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS room_counts ("
    " id TEXT PRIMARY KEY,"
    " play INTEGER NOT NULL DEFAULT 0,"
    " complete INTEGER NOT NULL DEFAULT 0)";
// ?2 is both the starting value and the step: adding 3 to a room with no row stores 3, adding 3 to
// one at 5 stores 8. RETURNING gives the new value from the same statement, so no second query is
// needed to learn the rank.
const char* ADD_PLAY =
    "INSERT INTO room_counts (id, play) VALUES (?1, ?2)"
    " ON CONFLICT (id) DO UPDATE SET play = room_counts.play + ?2 RETURNING play";
const char* ADD_COMPLETE =
    "INSERT INTO room_counts (id, complete) VALUES (?1, ?2)"
    " ON CONFLICT (id) DO UPDATE SET complete = room_counts.complete + ?2 RETURNING complete";
const char* READ = "SELECT play, complete FROM room_counts WHERE id = ?1";

struct Statement {
  // Null until Prepare fills it; sqlite3_finalize accepts null, so a Statement that was never
  // prepared can still be destroyed.
  sqlite3_stmt* handle = nullptr;
  ~Statement() { sqlite3_finalize(handle); }
};

// One connection with its prepared statements.
class Connection {
 public:
  // close_v2 lets the statements, finalised after this body, go last.
  ~Connection() { sqlite3_close_v2(db); }

  // Lets the process's end release the file as it is: closing would checkpoint and delete the
  // write-ahead log by its name, which may by now be someone else's.
  void Abandon() { db = nullptr; }

  bool Open(const std::string& path, bool writer, std::string& error) {
    const int flags = writer ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX
                             : SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) return Fail("cannot open " + path, error);
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    // SQLite falls back to reading a file it may not write, and every count would then fail.
    if (writer && sqlite3_db_readonly(db, "main") == 1) {
      error = path + " can only be read (its permissions or attributes forbid writing), so nothing could be counted";
      return false;
    }
    if (writer) {
      // FULL: in WAL mode NORMAL may lose the last commits on power loss, and an answered rank must
      // never be lost.
      if (!Exec("PRAGMA journal_mode=WAL", error) || !Exec("PRAGMA synchronous=FULL", error) || !Exec(SCHEMA, error))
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
  std::optional<std::int64_t> Add(const std::string& room, Counter counter, std::int64_t by, std::string& error) {
    // The indices must match the order in which Open prepares the two statements.
    sqlite3_stmt* s = add[counter == Counter::Play ? 0 : 1].handle;
    sqlite3_reset(s);
    sqlite3_bind_text(s, 1, room.data(), static_cast<int>(room.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(s, 2, by);
    if (sqlite3_step(s) != SQLITE_ROW) {
      // The message is fetched before the reset, while it still describes the failed step.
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

  // A room without a row ends at once with SQLITE_DONE and keeps the zeros of RoomCounts; only a
  // real failure gives nothing.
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
    // After a row the SELECT is still open and holds its read snapshot. Left so in the pool, the
    // connection would keep a checkpoint from finishing and the WAL file would grow.
    sqlite3_reset(s);
    return counts;
  }

 private:
  bool Fail(const std::string& what, std::string& error) {
    error = what + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
    // "disk I/O error" alone does not tell a full disk from a failing one.
    if (const int code = db != nullptr ? sqlite3_system_errno(db) : 0; code != 0)
      error += std::string(" (") + std::strerror(code) + ")";
    return false;
  }
  bool Prepare(const char* sql, Statement& statement, std::string& error) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement.handle, nullptr) == SQLITE_OK)
      return true;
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
    committer.reset();
    if (!lost) return;
    writer.Abandon();
    for (auto& reader : readers) reader->Abandon();
  }

  bool Open(std::string& error) {
    if (!writer.Open(path, true, error)) return false;
    if (stat(path.c_str(), &opened) != 0) {
      error = "cannot find " + path + " once open: " + std::strerror(errno);
      return false;
    }
    committer = std::make_unique<GroupCommit>([this](std::vector<Increment>& increments) { return Apply(increments); },
                                              [this] { return CanBegin(); });
    return true;
  }

  void Add(const std::string& room, Counter counter, Counted done) override {
    committer->Add(room, counter, std::move(done));
  }

  // On the caller's thread, from the counts kept in memory: a read from SQLite takes a lock on the
  // shared index of the write-ahead log, which every serving thread would queue on. This store's
  // own counts are written through as they commit, before they are answered; the file is read
  // again once what is kept is older than REREAD_AFTER.
  void ReadCounts(const std::string& room, Read done) override {
    if (lost) return done(std::nullopt);
    Kept& entry = KeptFor(room);
    if (Clock::now().time_since_epoch().count() >= entry.freshUntil.load(std::memory_order_acquire) &&
        !Reread(room, entry))
      return done(std::nullopt);
    done(RoomCounts{entry.play, entry.complete});
  }

  void CheckWritable(Checked done) override { committer->Check(std::move(done)); }

 private:
  // A reader connection taken from the pool for one call.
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
      else store.log.Failed(error);
    }
    ~Lease() {
      if (connection == nullptr) return;
      std::lock_guard<std::mutex> lock(store.readersMutex);
      store.readers.push_back(std::move(connection));
    }
    SqliteStore& store;
    std::unique_ptr<Connection> connection;
  };

  // One transaction for the whole group (on the committer's thread only, as are the two below).
  bool Apply(std::vector<Increment>& increments) {
    if (!AtPath()) return false;
    std::string error;
    bool ok = writer.Exec("BEGIN IMMEDIATE", error);
    for (std::size_t i = 0; ok && i < increments.size(); ++i) {
      auto value = writer.Add(increments[i].room, increments[i].counter, increments[i].by, error);
      if (value) increments[i].after = *value;
      else ok = false;
    }
    ok = ok && writer.Exec("COMMIT", error);
    if (!ok) {
      log.Failed(error);
      std::string ignored;
      writer.Exec("ROLLBACK", ignored);
      return false;
    }
    // A file replaced while the group was written took the group with it.
    if (!AtPath()) return false;
    log.Succeeded();
    // Under the room's lock, so that a read of the file from before this commit cannot land after.
    for (const Increment& increment : increments) {
      Kept& entry = KeptFor(increment.room);
      std::lock_guard<std::mutex> lock(entry.update);
      (increment.counter == Counter::Play ? entry.play : entry.complete) = increment.after;
    }
    return true;
  }

  bool CanBegin() {
    if (!AtPath()) return false;
    std::string error;
    if (!writer.Exec("BEGIN IMMEDIATE", error)) {
      log.Failed(error);
      return false;
    }
    writer.Exec("ROLLBACK", error);
    return true;
  }

  // Whether the path still names the file that was opened; once it does not, it never does again.
  bool AtPath() {
    if (lost) return false;
    struct stat now {};
    const bool found = stat(path.c_str(), &now) == 0;
    if (!found && errno != ENOENT && errno != ENOTDIR) {
      log.Failed("cannot look at " + path + ": " + std::strerror(errno));
      return false;
    }
    if (found && now.st_dev == opened.st_dev && now.st_ino == opened.st_ino) return true;
    lost = true;
    ServerLog::Error("SQLite store: " + path + (found ? " was replaced by another file" : " was deleted") +
                     " while the server had it open; nothing more is counted, so that no rank is given twice."
                     " Restart the server to count on the file now at that path");
    return false;
  }

  using Clock = std::chrono::steady_clock;

  // A room's counts as last read or written.
  struct Kept {
    std::atomic<std::int64_t> play{0}, complete{0};
    std::atomic<Clock::rep> freshUntil{0};  // read from the file again from then on
    std::mutex update;
  };

  Kept& KeptFor(const std::string& room) {
    {
      std::shared_lock<std::shared_mutex> lock(keptMutex);
      if (auto it = kept.find(room); it != kept.end()) return *it->second;
    }
    std::lock_guard<std::shared_mutex> lock(keptMutex);
    auto& entry = kept[room];
    if (entry == nullptr) entry = std::make_unique<Kept>();
    return *entry;
  }

  // Reads the room's counts from the file into `entry` unless another thread just did.
  bool Reread(const std::string& room, Kept& entry) {
    std::lock_guard<std::mutex> lock(entry.update);
    const auto now = Clock::now();
    if (now.time_since_epoch().count() < entry.freshUntil.load(std::memory_order_relaxed)) return true;
    Lease lease(*this);
    if (lease.connection == nullptr) return false;
    std::string error;
    const auto counts = lease.connection->Read(room, error);
    if (!counts) {
      log.Failed(error);
      return false;
    }
    entry.play = counts->play;
    entry.complete = counts->complete;
    entry.freshUntil.store((now + REREAD_AFTER).time_since_epoch().count(), std::memory_order_release);
    return true;
  }

  const std::string path;
  FailureLog log{"SQLite store: "};
  struct stat opened {};
  std::atomic<bool> lost{false};
  Connection writer;
  std::mutex readersMutex;
  std::vector<std::unique_ptr<Connection>> readers;
  std::shared_mutex keptMutex;
  std::unordered_map<std::string, std::unique_ptr<Kept>> kept;  // rooms counted or read: a fixed few
  std::unique_ptr<GroupCommit> committer;                       // declared last: stops first
};

}  // namespace

std::unique_ptr<Store> OpenSqliteStore(const std::string& path, std::string& error) {
  auto store = std::make_unique<SqliteStore>(path);
  if (!store->Open(error)) return nullptr;
  return store;
}

}  // namespace Stats
