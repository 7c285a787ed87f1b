#include "engine/render/RichText.h"

#include "engine/ui/RichTextTags.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace Engine {

namespace {

using Kind = RichTag::Kind;

struct OpenTag {
  Kind kind;
  std::string open;  // the Pango markup that opened it
};

const char* CloseOf(Kind k) {
  switch (k) {
    case Kind::Bold: return "</b>";
    case Kind::Italic: return "</i>";
    default: return "</span>";
  }
}

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// "#rgb", "#rrggbb" or "#rrggbbaa" -> Pango attributes; false for anything else.
bool ColorAttributes(const std::string& value, std::string& attrs) {
  if (value.size() < 4 || value[0] != '#') return false;
  std::string hex = value.substr(1);
  for (char c : hex)
    if (!IsHex(c)) return false;
  if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
  if (hex.size() != 6 && hex.size() != 8) return false;
  attrs = " foreground=\"#" + hex.substr(0, 6) + "\"";
  if (hex.size() == 8) {
    long a = std::strtol(hex.substr(6, 2).c_str(), nullptr, 16);
    // Pango refuses an alpha of 0; one step above is just as invisible.
    long pangoAlpha = std::max(1L, a * 65535 / 255);
    attrs += " fgalpha=\"" + std::to_string(pangoAlpha) + "\"";
  }
  return true;
}

// The length of the well-formed UTF-8 character at `at` (0 when none starts there): no overlong
// forms, no surrogates, nothing beyond U+10FFFF, no NUL.
std::size_t CharLength(const std::string& s, std::size_t at) {
  const unsigned char c = static_cast<unsigned char>(s[at]);
  if (c == 0) return 0;
  if (c < 0x80) return 1;
  std::size_t n;
  std::uint32_t code;
  if (c >= 0xC2 && c <= 0xDF) n = 2, code = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) n = 3, code = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4) n = 4, code = c & 0x07;
  else return 0;
  if (s.size() - at < n) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const unsigned char b = static_cast<unsigned char>(s[at + k]);
    if ((b & 0xC0) != 0x80) return 0;
    code = code << 6 | (b & 0x3F);
  }
  if (n == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) return 0;
  if (n == 4 && (code < 0x10000 || code > 0x10FFFF)) return 0;
  return n;
}

// Each byte that starts no well-formed character becomes U+FFFD.
std::string ValidUtf8(const std::string& raw) {
  std::string out;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size();) {
    if (const std::size_t n = CharLength(raw, i)) {
      out.append(raw, i, n);
      i += n;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

}  // namespace

std::string RichText::Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

RichTextMarkup RichText::ToMarkup(const std::string& raw, bool rich, double sizeScale) {
  // Pango rejects markup with broken UTF-8 as a whole; repair it so the rest still shows.
  std::string text = ValidUtf8(raw);
  // Control characters other than tab and line breaks are not allowed in markup either.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t' && c != '\r') c = ' ';

  RichTextMarkup out;
  if (!rich) {
    out.plain = text;
    out.markup = Escape(text);
    return out;
  }
  std::vector<OpenTag> stack;
  auto literal = [&](char c) {
    out.plain += c;
    switch (c) {
      case '&': out.markup += "&amp;"; break;
      case '<': out.markup += "&lt;"; break;
      case '>': out.markup += "&gt;"; break;
      default: out.markup += c;
    }
  };
  auto open = [&](Kind kind, std::string markup) {
    out.markup += markup;
    stack.push_back({kind, std::move(markup)});
  };
  auto close = [&](Kind kind) {
    int at = -1;
    for (int i = static_cast<int>(stack.size()) - 1; i >= 0; --i)
      if (stack[i].kind == kind) {
        at = i;
        break;
      }
    if (at < 0) return;  // nothing to close: the tag is simply dropped
    for (int i = static_cast<int>(stack.size()) - 1; i >= at; --i) out.markup += CloseOf(stack[i].kind);
    std::vector<OpenTag> reopen(stack.begin() + at + 1, stack.end());
    stack.resize(at);
    for (OpenTag& t : reopen) open(t.kind, t.open);
  };

  for (size_t i = 0; i < text.size();) {
    if (text[i] != '<') {
      literal(text[i++]);
      continue;
    }
    RichTag tag;
    bool handled = ParseRichTag(text, i, tag);
    if (handled) {
      if (tag.closing) {
        close(tag.kind);
      } else if (tag.kind == Kind::Bold) {
        open(Kind::Bold, "<b>");
      } else if (tag.kind == Kind::Italic) {
        open(Kind::Italic, "<i>");
      } else if (tag.kind == Kind::Size) {
        long units = std::max(1L, std::lround(tag.size * sizeScale * 1024));
        open(Kind::Size, "<span size=\"" + std::to_string(units) + "\">");
      } else {
        std::string attrs;
        handled = ColorAttributes(tag.value, attrs);
        if (handled) open(Kind::Color, "<span" + attrs + ">");
      }
    }
    if (handled) {
      i += tag.length;
    } else {
      literal(text[i++]);
    }
  }
  for (int i = static_cast<int>(stack.size()) - 1; i >= 0; --i) out.markup += CloseOf(stack[i].kind);
  return out;
}

}  // namespace Engine
