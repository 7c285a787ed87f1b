#include "karv/utils/TextUtil.h"

namespace Karv {

namespace {
// Plain ASCII ranges, independent of the locale; the bytes of multi-byte UTF-8 characters match
// neither test and pass through unchanged.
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
    if (i + 1 < str.size() && IsLowerOrDigit(str[i]) && IsUpper(str[i + 1])) {
      out += str[i];
      out += '_';
      out += Lower(str[i + 1]);
      // Steps over the capital already written: "aBC" becomes "a_bc".
      ++i;
      continue;
    }
    out += Lower(str[i]);
  }
  return out;
}

}  // namespace Karv
