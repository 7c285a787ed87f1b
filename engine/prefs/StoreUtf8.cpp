/*
 * Checks and repairs text sequence by sequence with Utf8SequenceAt, where a length of 0 marks a
 * bad byte.
 */
#include "engine/prefs/StoreUtf8.h"

#include "engine/core/Utf8.h"

namespace Engine::Store {

bool SanitiseUtf8(std::string& text) {
  std::string out;
  bool changed = false;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t len = Utf8SequenceAt(text, i);
    if (len == 0) {
      out += "\xEF\xBF\xBD";
      changed = true;
      // Moves on by one byte only, so sound text right after a bad byte is kept.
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
    // Plain ASCII never needs the copy.
    if (c >= 0x80) {
      std::string copy = text;
      return !SanitiseUtf8(copy);
    }
  }
  return true;
}

}  // namespace Engine::Store
