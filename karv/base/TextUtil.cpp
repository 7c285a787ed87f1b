/*
 * Turns identifiers into snake case and fills numbered placeholders in messages, each in a single
 * left-to-right pass into a new string. Format gives up on the first malformed part and hands back
 * the whole input, so a caller never gets a half-filled message.
 */
#include "karv/base/TextUtil.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace Karv {

namespace {
bool IsLowerOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
char Lower(char c) { return IsUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

std::string TextUtil::GetSnakeCase(const std::string& str) {
  // Matches are taken left to right without overlapping, as a regular-expression replacement of
  // "([a-z0-9])([A-Z])" would take them: the capital of one match cannot start the next.
  std::string out;
  out.reserve(str.size() + str.size() / 4);
  for (size_t i = 0; i < str.size(); ++i) {
    // In "Key2Door" the pair "2D" matches and the result is "key2_door"; the leading K has nothing
    // before it and gets no underscore.
    if (i + 1 < str.size() && IsLowerOrDigit(str[i]) && IsUpper(str[i + 1])) {
      out += str[i];
      out += '_';
      out += Lower(str[i + 1]);
      ++i;
      continue;
    }
    out += Lower(str[i]);
  }
  return out;
}

std::string TextUtil::Format(const std::string& text, const std::vector<std::string>& values) {
  std::string out;
  out.reserve(text.size());
  auto malformed = [&](const char* why) {
    Engine::Log::Warning(std::string("Message not formatted (") + why + "): " + text);
    return text;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '}') {
      if (i + 1 < text.size() && text[i + 1] == '}') {
        out += '}';
        ++i;
        continue;
      }
      return malformed("a closing brace without an opening one");
    }
    if (c != '{') {
      out += c;
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '{') {
      out += '{';
      ++i;
      continue;
    }
    const std::size_t close = text.find('}', i);
    if (close == std::string::npos) return malformed("an opening brace without a closing one");
    // For "{0,5:x}" the item is "0,5:x"; cutting at the colon and then at the comma leaves index
    // "0" and width 5.
    std::string item = text.substr(i + 1, close - i - 1);
    // "{index[,alignment][:format]}"; a format string has no meaning for text values.
    const std::size_t colon = item.find(':');
    if (colon != std::string::npos) item.resize(colon);
    long width = 0;
    const std::size_t comma = item.find(',');
    if (comma != std::string::npos) {
      try {
        std::size_t used = 0;
        width = std::stol(item.substr(comma + 1), &used);
        // stol stops at the first character it cannot use, so the count must reach the end of the
        // item: "5x" is refused.
        if (comma + 1 + used != item.size() || width > 1000 || width < -1000) return malformed("a bad alignment");
      } catch (const std::exception&) {
        return malformed("a bad alignment");
      }
      item.resize(comma);
    }
    while (!item.empty() && item.back() == ' ') item.pop_back();
    // At most six digits keep the index at 999999 or below, so stoul cannot overflow.
    if (item.empty() || item.size() > 6 || item.find_first_not_of("0123456789") != std::string::npos)
      return malformed("a bad placeholder");
    const std::size_t index = std::stoul(item);
    if (index >= values.size()) return malformed("a placeholder without a value");
    const std::string& value = values[index];
    const std::size_t pad = static_cast<std::size_t>(width < 0 ? -width : width);
    // A positive width pads on the left: "ab" at 5 gets three leading spaces, at -5 three trailing
    // ones, and a longer value is not cut.
    if (width > 0 && value.size() < pad) out.append(pad - value.size(), ' ');
    out += value;
    if (width < 0 && value.size() < pad) out.append(pad - value.size(), ' ');
    i = close;
  }
  return out;
}

}  // namespace Karv
