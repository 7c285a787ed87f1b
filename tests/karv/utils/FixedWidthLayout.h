// A deterministic text layout for tests: a fixed number of characters per line, plus the text's
// own line breaks.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/Text.h"

// Decodes UTF-8 into one element per character, so that layout can count characters. The lead byte
// gives the length: E3 80 82 has three bytes and becomes U+3002, the full stop.
inline std::u32string Utf32(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
    // The bound on s.size() stops a character cut off at the end from reading past the string.
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += cp;
    i += n;
  }
  return out;
}

inline Engine::Text::LayoutService FixedWidthLayout(int charsPerLine) {
  return [charsPerLine](const Engine::Text& text) {
    std::u32string plain = Utf32(text.PlainText());
    // There is one line from the start, even for an empty text.
    std::vector<Engine::TextLineInfo> lines{{0}};
    int column = 0;
    for (size_t i = 0; i < plain.size(); ++i) {
      if (plain[i] == U'\n') {
        // After a final line break this start equals the text's length, so users must check it
        // before indexing.
        lines.push_back({static_cast<int>(i) + 1});
        column = 0;
        continue;
      }
      if (column == charsPerLine) {
        lines.push_back({static_cast<int>(i)});
        column = 0;
      }
      ++column;
    }
    return lines;
  };
}
