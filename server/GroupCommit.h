// Group commit of counts: requests queue up while the store commits the previous group, and the
// next group goes to the store as one increment per room and counter. A room's row is then locked
// and flushed once per group instead of once per request, which is what lets a hot counter go
// faster than one disk flush per count. Each request gets its own value out of its group's block,
// and none is answered before its group is durable.
//
// Checks of whether a count could be written ride on the same queue: a group that committed
// answers them, and without one they are answered by trying, once for all that are waiting.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/Store.h"

namespace Stats {

struct Increment {
  std::string room;
  Counter counter;
  std::int64_t by = 0;
  std::int64_t after = 0;  // the counter's value once added, filled in by the store
};

class GroupCommit {
 public:
  // Adds every increment durably and all together, filling in `after`; false when nothing was added.
  using Apply = std::function<bool(std::vector<Increment>&)>;
  // Whether a write transaction could begin now (asked while the last write succeeded).
  using CanBegin = std::function<bool()>;

  GroupCommit(Apply apply, CanBegin canBegin);
  // Answers what is queued, then stops.
  ~GroupCommit();
  GroupCommit(const GroupCommit&) = delete;
  GroupCommit& operator=(const GroupCommit&) = delete;

  // `done` gets the count's new value once durable, or nothing when the store refused it; it runs
  // on the committing thread.
  void Add(const std::string& room, Counter counter, Store::Counted done);
  // Whether a count could be written now: the last write succeeded and a transaction can begin, or,
  // after a failure (and at first), a real write succeeds.
  void Check(Store::Checked done);

 private:
  struct Pending {
    std::string room;
    Counter counter;
    Store::Counted done;
  };
  void Loop();
  bool Commit(std::vector<Pending>& group);
  bool Probe();

  Apply apply;
  CanBegin canBegin;
  bool lastWriteOk = false;  // on the committing thread only
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Pending> queue;
  std::vector<Store::Checked> checks;
  bool stopping = false;
  std::thread worker;
};

}  // namespace Stats
