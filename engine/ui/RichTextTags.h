// The rich-text tags a text may carry: "<b>", "<i>", "<size=N>", "<color=#rgb|#rrggbb|#rrggbbaa>"
// (values optionally in double quotes) and their closing tags. One recogniser serves both what the
// renderer draws as styles and what a reader is said to see, so the two never disagree.
#pragma once

#include <cstddef>
#include <string>

namespace Engine {

struct RichTag {
  enum class Kind { Bold, Italic, Size, Color };
  Kind kind = Kind::Bold;
  bool closing = false;
  std::string value;  // the size ("20", "20.5") or the colour ("#e0703a"), unquoted
  size_t length = 0;  // characters the tag takes in the text
  double size = 0;    // the parsed size for Kind::Size
};

// Whether a well-formed tag starts at text[at]; anything else is literal text.
bool ParseRichTag(const std::string& text, size_t at, RichTag& tag);

}  // namespace Engine
