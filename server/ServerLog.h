// The server's log: one line per event on standard error, with a time stamp and a level. Errors are
// always written; a line per request only at debug level.
#pragma once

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

}  // namespace Stats
