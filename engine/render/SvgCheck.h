// A check of SVG text before it reaches the system's SVG library, which trusts its input: an absurd
// font size, number or document size can abort the process inside it, and entities declared in the
// document type leak inside its XML parser. Pictures drawn for a game stay far inside these bounds
// and declare nothing.
#pragma once

#include <string>

namespace Engine {

class SvgCheck {
 public:
  // Largest font size, in pixels, that any text of a document may come to.
  static constexpr double MAX_FONT_SIZE = 4096;
  // Largest magnitude of any number of a shape, a transform or a style.
  static constexpr double MAX_NUMBER = 1e6;
  // Largest width or height of a document, in its units.
  static constexpr double MAX_DOCUMENT_SIDE = 100000;
  static constexpr int MAX_NESTING = 256;

  // True when `text` may be handed to the library; else false with `problem` saying what, at which
  // line ("line 12: font-size 1e7 is larger than ...").
  static bool Check(const std::string& text, std::string& problem);
};

}  // namespace Engine
