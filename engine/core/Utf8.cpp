/*
 * Picks the sequence length from the lead byte, then checks the continuation bytes; a sequence cut
 * off by the end of the text yields 0.
 */
#include "engine/core/Utf8.h"

namespace Engine {

std::size_t Utf8SequenceAt(std::string_view text, std::size_t i) {
  const std::size_t n = text.size();
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  auto cont = [&](std::size_t k) { return k < n && (byte(k) & 0xC0) == 0x80; };
  if (i >= n) return 0;
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  // C0 and C1 could only encode values below 0x80, which take one byte.
  if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(i + 1) || !cont(i + 2)) return 0;
    const bool overlong = c == 0xE0 && byte(i + 1) < 0xA0;
    // ED A0 80 would be U+D800, the first surrogate.
    const bool surrogate = c == 0xED && byte(i + 1) >= 0xA0;
    return (overlong || surrogate) ? 0 : 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
    const bool overlong = c == 0xF0 && byte(i + 1) < 0x90;
    const bool tooBig = c == 0xF4 && byte(i + 1) >= 0x90;
    return (overlong || tooBig) ? 0 : 4;
  }
  return 0;
}

}  // namespace Engine
