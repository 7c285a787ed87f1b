#include "karv/settings/LanguageUtils.h"

#include <cstring>
#include <vector>

#include "engine/ui/RichTextTags.h"
#include "engine/ui/Text.h"
#include "karv/settings/GameSettings.h"

namespace Karv {

namespace {

// The decimal digit of the code point that ends `s` at `end` (ASCII or full-width), or -1.
int DigitBefore(const std::string& s, size_t end) {
  if (end == 0) return -1;
  char c = s[end - 1];
  if (c >= '0' && c <= '9') return c - '0';
  // U+FF10..U+FF19 are EF BC 90..99 in UTF-8.
  if (end >= 3 && static_cast<unsigned char>(s[end - 3]) == 0xEF && static_cast<unsigned char>(s[end - 2]) == 0xBC) {
    unsigned char last = static_cast<unsigned char>(s[end - 1]);
    if (last >= 0x90 && last <= 0x99) return last - 0x90;
  }
  return -1;
}

size_t DigitWidthBefore(const std::string& s, size_t end) {
  return end > 0 && s[end - 1] >= '0' && s[end - 1] <= '9' ? 1 : 3;
}

size_t CodePointLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// Byte offsets in `content` of each character that the layout counts: tags of rich text are not
// characters of the laid-out text.
std::vector<size_t> CharacterOffsets(const std::string& content, bool richText) {
  std::vector<size_t> offsets;
  for (size_t i = 0; i < content.size();) {
    Engine::RichTag tag;
    if (richText && Engine::ParseRichTag(content, i, tag)) {
      i += tag.length;
      continue;
    }
    offsets.push_back(i);
    i += CodePointLength(static_cast<unsigned char>(content[i]));
  }
  return offsets;
}

bool IsWarpAt(const std::string& content, size_t offset) {
  const char* warps = LanguageUtils::WARPS;
  for (size_t w = 0; warps[w];) {
    size_t n = CodePointLength(static_cast<unsigned char>(warps[w]));
    if (content.compare(offset, n, warps + w, n) == 0) return true;
    w += n;
  }
  return false;
}

}  // namespace

std::string LanguageUtils::Select(const std::string& ja, const std::string& en) {
  return GameSettings::language == LanguageType::Ja ? ja : en;
}

std::string LanguageUtils::Suffix(const std::string& number) {
  size_t end = number.size();
  int last = DigitBefore(number, end);
  if (last < 0) return "th";
  int tens = DigitBefore(number, end - DigitWidthBefore(number, end));
  if (tens == 1) return "th";
  switch (last) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

std::string LanguageUtils::FixJaPeriodNewLine(std::string content, Engine::Text& text) {
  if (GameSettings::language == LanguageType::En) return content;
  text.SetText(content);
  std::vector<Engine::TextLineInfo> lines = text.GetLines();
  // Each insertion adds one character, so more insertions than characters means a layout that
  // cannot be satisfied (a box narrower than two characters); stop rather than loop.
  size_t budget = content.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    for (size_t j = i + 1; j < lines.size(); ++j) {
      std::vector<size_t> offsets = CharacterOffsets(content, text.RichText());
      int start = lines[j].startCharIdx;
      if (start < 1 || static_cast<size_t>(start) >= offsets.size()) continue;
      if (!IsWarpAt(content, offsets[start])) continue;
      size_t before = offsets[start - 1];
      // After a line break of the text's own, moving the break would only add an empty line.
      if (content[before] == '\n') continue;
      if (budget-- == 0) return content;
      content.insert(content.begin() + static_cast<std::ptrdiff_t>(before), '\n');
      text.SetText(content);
      lines = text.GetLines();
      break;
    }
  }
  return content;
}

}  // namespace Karv
