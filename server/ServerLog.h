// The server's log: one line per event on standard error, with a time stamp and a level. Errors are
// always written; a line per request only at debug level.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

namespace Stats {

enum class LogLevel { Error = 0, Info = 1, Debug = 2 };

namespace ServerLog {
void SetLevel(LogLevel level);
bool Enabled(LogLevel level);
void Write(LogLevel level, std::string_view text);
inline void Error(std::string_view text) { Write(LogLevel::Error, text); }
inline void Info(std::string_view text) { Write(LogLevel::Info, text); }
inline void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
// Back to the start-up state (level info).
void Reset();
}  // namespace ServerLog

// The failures of one store, each said once: a failure that goes on (a full disk under load) would
// otherwise write a line per request, and a line per second is no easier to read than one.
class FailureLog {
 public:
  explicit FailureLog(std::string prefix) : prefix(std::move(prefix)) {}
  // Logged as an error unless it is the failure logged last.
  void Failed(const std::string& error);
  // Ends a run of failures (said once); the next failure is logged whatever it is.
  void Succeeded();

 private:
  const std::string prefix;
  std::atomic<bool> failing{false};  // spares the lock to every success
  std::mutex mutex;
  std::string last;
};

}  // namespace Stats
