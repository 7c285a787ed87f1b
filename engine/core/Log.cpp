/*
 * Sends each log line to standard error while echo is on, to a bounded list of recent lines and to
 * every living LogCapture. Info, Warning and Error all go through Write, which escapes the text
 * once, so the three places get the same line. The reset step registered at the end empties the
 * recent lines and leaves echo and captures as they are.
 */
#include "engine/core/Log.h"
#include "engine/core/Reset.h"

#include <algorithm>
#include <deque>
#include <iostream>
#include <string>

#include "engine/core/Utf8.h"

namespace Engine {

namespace {
struct LogState {
  bool echo = true;
  std::deque<LogLine> recent;
  std::vector<LogCapture*> captures;
};
LogState& State() {
  static LogState state;
  return state;
}

// Lines often quote what a file held; bytes that are not UTF-8 and control characters (a terminal's
// escape sequences among them) are written as \xNN, so that a log line is always plain text.
std::string Escaped(std::string_view text) {
  static const char HEX[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const std::size_t len = Utf8SequenceAt(text, i);
    // Newline and tab pass unchanged. A length of 0 means no sequence can be taken here, so this
    // one byte is escaped and the scan resumes at the next. The byte 0x1B becomes \x1b, one hex
    // digit for each half.
    if (len == 0 || (c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) {
      out += "\\x";
      out += HEX[c >> 4];
      out += HEX[c & 0xF];
      ++i;
    } else {
      out.append(text, i, len);
      i += len;
    }
  }
  return out;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  // Reached only by a value outside the enumeration, such as one made by a cast.
  return "?";
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  const std::string line = Escaped(text);
  if (s.echo) std::cerr << "[" << LevelName(level) << "] " << line << "\n";
  s.recent.push_back({level, line});
  // Each call adds one line, so removing the oldest one is enough to keep the list at 1000.
  if (s.recent.size() > 1000) s.recent.pop_front();
  for (LogCapture* c : s.captures) c->lines.push_back({level, line});
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::SetEcho(bool echo) { State().echo = echo; }

// Hands the lines over and empties the list, so a second call answers only what was written in
// between.
std::vector<LogLine> Log::TakeRecent() {
  LogState& s = State();
  std::vector<LogLine> out(s.recent.begin(), s.recent.end());
  s.recent.clear();
  return out;
}

// The list holds plain pointers, so the destructor must take this one out again, or Write would
// append to a destroyed object. A capture sees only lines written during its lifetime.
LogCapture::LogCapture() { State().captures.push_back(this); }
LogCapture::~LogCapture() {
  auto& v = State().captures;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const LogLine& l) { return l.level == level && l.text.find(fragment) != std::string::npos; });
}
bool LogCapture::Contains(std::string_view fragment) const {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; });
}
int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.level == level; }));
}
std::string LogCapture::Dump() const {
  std::string out;
  for (const auto& l : lines) out += std::string(Log::LevelName(l.level)) + ": " + l.text + "\n";
  return out;
}

}  // namespace Engine

namespace {
// Whatever links this module is reset with it (Engine::ResetAll).
const Engine::ResetRegistration resetLog(Engine::ResetStage::Services, "log", [] { Engine::Log::TakeRecent(); });
}  // namespace
