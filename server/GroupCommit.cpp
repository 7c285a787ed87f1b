/*
 * Callers of Add queue a promise and block on its future, while a single worker thread runs Loop:
 * it moves a group out under the mutex and hands it to Commit with the mutex released, so new
 * requests can queue during the store's work.
 */
#include "server/GroupCommit.h"

namespace Stats {

namespace {
constexpr std::size_t MAX_GROUP = 4096;
}

GroupCommit::GroupCommit(Apply apply) : apply(std::move(apply)), worker([this] { Loop(); }) {}

GroupCommit::~GroupCommit() {
  {
    // Set under the mutex, or the worker could test the flag, miss this wake-up and sleep on while
    // join waits.
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  worker.join();
}

std::optional<std::int64_t> GroupCommit::Add(const std::string& room, Counter counter) {
  std::future<std::optional<std::int64_t>> answer;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (stopping) return std::nullopt;
    queue.push_back({room, counter, {}});
    // Taken before unlocking, since the worker may move the entry away at once.
    answer = queue.back().promise.get_future();
  }
  wake.notify_one();
  return answer.get();
}

void GroupCommit::Loop() {
  for (;;) {
    std::vector<Pending> group;
    {
      std::unique_lock<std::mutex> lock(mutex);
      wake.wait(lock, [this] { return stopping || !queue.empty(); });
      if (queue.empty()) return;  // stopping, and nobody waits
      // With 5000 waiting, this group takes 4096 and the next round 904.
      while (!queue.empty() && group.size() < MAX_GROUP) {
        group.push_back(std::move(queue.front()));
        queue.pop_front();
      }
    }
    Commit(group);
  }
}

void GroupCommit::Commit(std::vector<Pending>& group) {
  std::vector<Increment> increments;
  std::vector<std::size_t> slot(group.size());
  for (std::size_t i = 0; i < group.size(); ++i) {
    std::size_t k = 0;
    while (k < increments.size() && !(increments[k].room == group[i].room && increments[k].counter == group[i].counter))
      ++k;
    if (k == increments.size()) increments.push_back({group[i].room, group[i].counter, 0, 0});
    ++increments[k].by;
    slot[i] = k;
  }
  bool ok = false;
  // An exception leaving the worker thread would terminate the process.
  try {
    ok = apply(increments);
  } catch (...) {
    ok = false;
  }
  if (!ok) {
    for (auto& pending : group) pending.promise.set_value(std::nullopt);
    return;
  }
  // The group's block of values, handed out in arrival order.
  std::vector<std::int64_t> next(increments.size());
  // With after = 10 and by = 3, the requests get 8, 9 and 10.
  for (std::size_t k = 0; k < increments.size(); ++k) next[k] = increments[k].after - increments[k].by + 1;
  for (std::size_t i = 0; i < group.size(); ++i) group[i].promise.set_value(next[slot[i]]++);
}

}  // namespace Stats
