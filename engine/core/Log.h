// The platform log: information, warning and error lines to standard error, kept in a ring for the
// driver's `log` command, and capturable by tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

namespace Log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Whether lines also go to standard error (on by default; tests and the driver may turn it off).
void SetEcho(bool echo);
// Lines written since the last call (for the driver's `log` command); at most the last 1000.
std::vector<LogLine> TakeRecent();
const char* LevelName(LogLevel level);
}  // namespace Log

// Collects every line written while it lives. Nested captures each see all lines.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines; }
  // Whether a line of that level contains `fragment`.
  bool Contains(LogLevel level, std::string_view fragment) const;
  bool Contains(std::string_view fragment) const;  // any level
  int Count(LogLevel level) const;
  void Clear() { lines.clear(); }
  std::string Dump() const;  // all lines, for failure messages

 private:
  friend void Log::Write(LogLevel, std::string_view);
  std::vector<LogLine> lines;
};

}  // namespace Engine
