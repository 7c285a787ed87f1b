// Group commit of counts: requests queue up while the store commits the previous group, and the
// next group goes to the store as one increment per room and counter. A room's row is then locked
// and flushed once per group instead of once per request, which is what lets a hot counter go
// faster than one disk flush per count. Each request gets its own value out of its group's block,
// and none is answered before its group is durable.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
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

  explicit GroupCommit(Apply apply);
  // Answers what is queued, then stops.
  ~GroupCommit();
  GroupCommit(const GroupCommit&) = delete;
  GroupCommit& operator=(const GroupCommit&) = delete;

  // Blocks until the count is durable; its new value, or nothing when the store refused it.
  std::optional<std::int64_t> Add(const std::string& room, Counter counter);

 private:
  struct Pending {
    std::string room;
    Counter counter;
    std::promise<std::optional<std::int64_t>> promise;
  };
  void Loop();
  void Commit(std::vector<Pending>& group);

  Apply apply;
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<Pending> queue;
  bool stopping = false;
  std::thread worker;
};

}  // namespace Stats
