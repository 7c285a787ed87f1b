#include "engine/render/RichText.h"

#include <glib.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace Engine {

namespace {

enum class Kind { Bold, Italic, Size, Color };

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

bool ParseSize(const std::string& value, double& size) {
  if (value.empty() || value.size() > 12) return false;
  bool dot = false;
  for (char c : value) {
    if (c == '.') {
      if (dot) return false;
      dot = true;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  if (value.front() == '.' || value.back() == '.') return false;
  size = std::strtod(value.c_str(), nullptr);
  return size > 0 && size < 10000;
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
  std::string text = raw;
  if (!g_utf8_validate(raw.data(), static_cast<gssize>(raw.size()), nullptr)) {
    gchar* valid = g_utf8_make_valid(raw.data(), static_cast<gssize>(raw.size()));
    text = valid;
    g_free(valid);
  }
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
    size_t end = text.find('>', i);
    if (end == std::string::npos) {
      literal(text[i++]);
      continue;
    }
    std::string tag = text.substr(i, end - i + 1);
    bool handled = true;
    if (tag == "<b>") open(Kind::Bold, "<b>");
    else if (tag == "<i>") open(Kind::Italic, "<i>");
    else if (tag == "</b>") close(Kind::Bold);
    else if (tag == "</i>") close(Kind::Italic);
    else if (tag == "</size>") close(Kind::Size);
    else if (tag == "</color>") close(Kind::Color);
    else if (tag.rfind("<size=", 0) == 0) {
      double size;
      std::string value = tag.substr(6, tag.size() - 7);
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      handled = ParseSize(value, size);
      if (handled) {
        long units = std::max(1L, std::lround(size * sizeScale * 1024));
        open(Kind::Size, "<span size=\"" + std::to_string(units) + "\">");
      }
    } else if (tag.rfind("<color=", 0) == 0) {
      std::string value = tag.substr(7, tag.size() - 8);
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
      std::string attrs;
      handled = ColorAttributes(value, attrs);
      if (handled) open(Kind::Color, "<span" + attrs + ">");
    } else {
      handled = false;
    }
    if (handled) {
      i = end + 1;
    } else {
      literal(text[i++]);
    }
  }
  for (int i = static_cast<int>(stack.size()) - 1; i >= 0; --i) out.markup += CloseOf(stack[i].kind);
  return out;
}

}  // namespace Engine
