/*
 * Recognises one rich-text tag at a given position. The piece from '<' to the next '>' is compared
 * with the fixed tags, then tried as a size or colour whose value is unquoted and checked. The
 * caller's tag is written only on success, so a failed parse leaves it as it was.
 */
#include "engine/ui/RichTextTags.h"

#include <cctype>
#include <cstdlib>

namespace Engine {

namespace {
std::string Unquote(const std::string& v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
  return v;
}

// Digits with at most one inner dot, so signs, exponents, ".5" and "5." are refused. The value
// must lie strictly between 0 and 10000.
bool ParseSize(const std::string& v, double& size) {
  if (v.empty() || v.size() > 12 || v.front() == '.' || v.back() == '.') return false;
  bool dot = false;
  for (char c : v) {
    if (c == '.') {
      if (dot) return false;
      dot = true;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  size = std::strtod(v.c_str(), nullptr);
  return size > 0 && size < 10000;
}

bool IsColor(const std::string& v) {
  if (v.size() < 4 || v[0] != '#') return false;
  for (size_t i = 1; i < v.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(v[i]))) return false;
  size_t n = v.size() - 1;
  return n == 3 || n == 6 || n == 8;
}
}  // namespace

bool ParseRichTag(const std::string& text, size_t at, RichTag& tag) {
  if (at >= text.size() || text[at] != '<') return false;
  size_t close = text.find('>', at);
  if (close == std::string::npos) return false;
  std::string t = text.substr(at, close - at + 1);
  RichTag out;
  out.length = t.size();
  using K = RichTag::Kind;
  static const struct {
    const char* text;
    K kind;
    bool closing;
  } fixed[] = {{"<b>", K::Bold, false},   {"</b>", K::Bold, true},    {"<i>", K::Italic, false},
               {"</i>", K::Italic, true}, {"</size>", K::Size, true}, {"</color>", K::Color, true}};
  for (const auto& f : fixed)
    if (t == f.text) {
      out.kind = f.kind;
      out.closing = f.closing;
      tag = out;
      return true;
    }
  // The prefix takes 6 characters and the final '>' one more, hence size - 7: in <size=20>, 9
  // characters long, the value is the 2 characters from index 6.
  if (t.rfind("<size=", 0) == 0) {
    out.kind = K::Size;
    out.value = Unquote(t.substr(6, t.size() - 7));
    if (!ParseSize(out.value, out.size)) return false;
    tag = out;
    return true;
  }
  if (t.rfind("<color=", 0) == 0) {
    out.kind = K::Color;
    out.value = Unquote(t.substr(7, t.size() - 8));
    if (!IsColor(out.value)) return false;
    tag = out;
    return true;
  }
  return false;
}

}  // namespace Engine
