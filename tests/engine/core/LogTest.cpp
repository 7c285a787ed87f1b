#include <gtest/gtest.h>

#include "engine/core/Log.h"

using namespace Engine;

namespace {

// Log lines quote file contents; what is not text is escaped, what is text (Japanese too) is kept.
TEST(LogLines, RawBytesAndControlCharactersFromAFileAreEscaped) {
  const std::pair<std::string, std::string> cases[] = {
      {"unknown class Sp\xffrkles", "unknown class Sp\\xffrkles"},
      {"cut short \xE3\x81", "cut short \\xe3\\x81"},
      {"overlong \xC0\xAF", "overlong \\xc0\\xaf"},
      {"colour \x1b[31mred", "colour \\x1b[31mred"},
      {"carriage\rreturn", "carriage\\x0dreturn"},
      {"塗った回数\tline one\nline two", "塗った回数\tline one\nline two"},
  };
  Log::SetEcho(false);
  for (const auto& [raw, written] : cases) {
    LogCapture log;
    Log::Error(raw);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, written);
  }
  Log::TakeRecent();
  Log::SetEcho(true);
}

}  // namespace
