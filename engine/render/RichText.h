// Translates the rich-text tags of a text ("<b>", "<i>", "<size=N>", "<color=#rrggbb>",
// "<color=\"#rrggbb\">", "#rgb" and "#rrggbbaa" colours too, and their closing tags) into Pango
// markup. Everything else is escaped and shown as written: a "<" that opens no such tag, a malformed
// tag, "&". A closing tag without its opening one is dropped; tags closed out of order are closed and
// reopened so that the markup always stays well formed; tags left open end with the text.
#pragma once

#include <string>

namespace Engine {

struct RichTextMarkup {
  std::string markup;  // Pango markup
  std::string plain;   // what is shown, tags removed (valid UTF-8)
};

class RichText {
 public:
  // `sizeScale` turns a "<size=N>" in layout units into the markup's size unit (1024ths of a point,
  // with the renderer's points being pixels). With `rich` false every character is literal.
  static RichTextMarkup ToMarkup(const std::string& text, bool rich, double sizeScale);
  // Escapes &, < and > for Pango markup.
  static std::string Escape(const std::string& text);
};

}  // namespace Engine
