/*
 * Writes time-stamped lines to standard error and drops those above the current level. Write does
 * this for the whole process, sharing one atomic level and one mutex. FailureLog sits on top and
 * remembers the last error text, so a repeated failure is logged once until a success clears it.
 */
#include "server/ServerLog.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace Stats::ServerLog {

namespace {
std::atomic<int> currentLevel{static_cast<int>(LogLevel::Info)};
std::mutex writeMutex;

const char* Name(LogLevel level) {
  switch (level) {
    case LogLevel::Error: return "error";
    case LogLevel::Info: return "info";
    case LogLevel::Debug: return "debug";
  }
  return "?";
}
}  // namespace

void SetLevel(LogLevel level) { currentLevel = static_cast<int>(level); }

// Levels rise with verbosity: at Info (1), Error (0) passes and Debug (2) does not.
bool Enabled(LogLevel level) { return static_cast<int>(level) <= currentLevel.load(std::memory_order_relaxed); }

void Write(LogLevel level, std::string_view text) {
  if (!Enabled(level)) return;
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const long millis =
      static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
  // One write per line, so that lines of different threads never interleave.
  std::lock_guard<std::mutex> lock(writeMutex);
  // The precision bounds the read, since a string_view need not end in a null.
  std::fprintf(stderr, "%s.%03ldZ %s %.*s\n", stamp, millis, Name(level), static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
}

void Reset() { SetLevel(LogLevel::Info); }

}  // namespace Stats::ServerLog

namespace Stats {

void FailureLog::Failed(const std::string& error) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    // `last` starts empty, so an empty error is never logged.
    if (error == last) return;
    last = error;
    failing = true;
  }
  ServerLog::Error(prefix + error);
}

void FailureLog::Succeeded() {
  if (!failing.load(std::memory_order_relaxed)) return;
  {
    std::lock_guard<std::mutex> lock(mutex);
    // Checked again under the lock: of several threads that saw `failing` set, only the first logs
    // the recovery.
    if (last.empty()) return;
    last.clear();
    failing = false;
  }
  ServerLog::Info(prefix + "working again");
}

}  // namespace Stats
