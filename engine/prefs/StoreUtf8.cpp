#include "engine/prefs/StoreUtf8.h"

namespace Engine::Store {

bool SanitiseUtf8(std::string& text) {
  std::string out;
  bool changed = false;
  std::size_t i = 0;
  const std::size_t n = text.size();
  auto cont = [&](std::size_t k) { return k < n && (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80; };
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t len = 0;
    if (c < 0x80) {
      len = 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
      len = cont(i + 1) ? 2 : 0;
    } else if (c >= 0xE0 && c <= 0xEF) {
      if (cont(i + 1) && cont(i + 2)) {
        const unsigned char c1 = static_cast<unsigned char>(text[i + 1]);
        const bool overlong = c == 0xE0 && c1 < 0xA0;
        const bool surrogate = c == 0xED && c1 >= 0xA0;
        len = (overlong || surrogate) ? 0 : 3;
      }
    } else if (c >= 0xF0 && c <= 0xF4) {
      if (cont(i + 1) && cont(i + 2) && cont(i + 3)) {
        const unsigned char c1 = static_cast<unsigned char>(text[i + 1]);
        const bool overlong = c == 0xF0 && c1 < 0x90;
        const bool tooBig = c == 0xF4 && c1 >= 0x90;
        len = (overlong || tooBig) ? 0 : 4;
      }
    }
    if (len == 0) {
      out += "\xEF\xBF\xBD";
      changed = true;
      ++i;
    } else {
      out.append(text, i, len);
      i += len;
    }
  }
  if (changed) text = std::move(out);
  return changed;
}

bool IsUtf8(const std::string& text) {
  for (unsigned char c : text) {
    if (c >= 0x80) {
      std::string copy = text;
      return !SanitiseUtf8(copy);
    }
  }
  return true;
}

}  // namespace Engine::Store
