/*
 * Runs one worker thread that drains waiting counts into a group, merges them, applies them in one
 * call and answers each caller. The mutex guards the two waiting lists and `stopping`; it is
 * released while the store works and while callbacks run, so the next group can gather during a
 * slow commit. Destruction refuses newcomers, then joins once both lists are empty.
 */
#include "server/GroupCommit.h"

namespace Stats {

namespace {
constexpr std::size_t MAX_GROUP = 4096;
// The row no room can have (room ids are never empty): what a check writes to prove that counts
// can be written again.
const std::string PROBE_ROW;
}  // namespace

GroupCommit::GroupCommit(Apply apply, CanBegin canBegin)
    : apply(std::move(apply)), canBegin(std::move(canBegin)), worker([this] { Loop(); }) {}

GroupCommit::~GroupCommit() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  worker.join();
}

void GroupCommit::Add(const std::string& room, Counter counter, Store::Counted done) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!stopping) {
      queue.push_back({room, counter, std::move(done)});
      // A moved-from std::function has an unspecified state; clearing it makes the test below mean
      // "not queued".
      done = nullptr;
    }
  }
  // Called outside the lock, on the caller's own thread, so the callback may use this object
  // again.
  if (done) done(std::nullopt);
  else wake.notify_one();
}

void GroupCommit::Check(Store::Checked done) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!stopping) {
      checks.push_back(std::move(done));
      done = nullptr;
    }
  }
  if (done) done(false);
  else wake.notify_one();
}

void GroupCommit::Loop() {
  for (;;) {
    std::vector<Pending> group;
    std::vector<Store::Checked> asked;
    {
      std::unique_lock<std::mutex> lock(mutex);
      wake.wait(lock, [this] { return stopping || !queue.empty() || !checks.empty(); });
      if (queue.empty() && checks.empty()) return;  // stopping, and nobody waits
      // What exceeds the limit stays queued and the next wait returns at once: 5000 requests go as
      // 4096, then 904.
      while (!queue.empty() && group.size() < MAX_GROUP) {
        group.push_back(std::move(queue.front()));
        queue.pop_front();
      }
      asked.swap(checks);
    }
    bool ok = lastWriteOk;
    if (!group.empty()) ok = Commit(group);
    else if (!asked.empty()) ok = Probe();
    lastWriteOk = ok;
    for (auto& done : asked) done(ok);
  }
}

bool GroupCommit::Probe() {
  if (lastWriteOk) return canBegin();
  // After a failure only a real write proves recovery, so this goes through `apply` as a count
  // would.
  std::vector<Increment> probe = {{PROBE_ROW, Counter::Play, 1, 0}};
  try {
    return apply(probe);
  } catch (...) {
    return false;
  }
}

bool GroupCommit::Commit(std::vector<Pending>& group) {
  std::vector<Increment> increments;
  std::vector<std::size_t> slot(group.size());
  for (std::size_t i = 0; i < group.size(); ++i) {
    std::size_t k = 0;
    while (k < increments.size() && !(increments[k].room == group[i].room && increments[k].counter == group[i].counter))
      ++k;
    if (k == increments.size()) increments.push_back({group[i].room, group[i].counter, 0, 0});
    ++increments[k].by;
    // Remembers which merged increment holds this request, for handing out its value below.
    slot[i] = k;
  }
  bool ok = false;
  try {
    ok = apply(increments);
  } catch (...) {
    // An exception counts as a refusal; let out of the worker thread, it would end the process.
    ok = false;
  }
  if (!ok) {
    for (auto& pending : group) pending.done(std::nullopt);
    return false;
  }
  // The group's block of values, handed out in arrival order.
  std::vector<std::int64_t> next(increments.size());
  // First value of the block: three requests that brought a counter to 10 start at 10 - 3 + 1 = 8
  // and get 8, 9 and 10.
  for (std::size_t k = 0; k < increments.size(); ++k) next[k] = increments[k].after - increments[k].by + 1;
  for (std::size_t i = 0; i < group.size(); ++i) group[i].done(next[slot[i]]++);
  return true;
}

}  // namespace Stats
