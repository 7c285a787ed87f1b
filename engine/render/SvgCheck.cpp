/*
 * Parses an SVG text with pugixml and refuses it when its nesting, numbers, font sizes or document
 * sides pass the limits of SvgCheck. A first walk over the elements checks depth and gathers the
 * font sizes set in style sheets; a second carries the inherited font size down the tree and
 * checks attributes, so it needs the first walk's results. The root's width and height come last.
 * The first failure stops the check, leaving a message that, where there is an element or a parse
 * position to point at, starts with its line.
 */
#include "engine/render/SvgCheck.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>
#include <vector>

#include "engine/core/LineIndex.h"

namespace Engine {

namespace {

// Attributes that carry geometry or lengths; names, references and colours are not numbers.
const char* const NUMERIC_ATTRIBUTES[] = {"x",
                                          "y",
                                          "x1",
                                          "y1",
                                          "x2",
                                          "y2",
                                          "cx",
                                          "cy",
                                          "r",
                                          "rx",
                                          "ry",
                                          "fx",
                                          "fy",
                                          "fr",
                                          "dx",
                                          "dy",
                                          "width",
                                          "height",
                                          "d",
                                          "points",
                                          "transform",
                                          "gradientTransform",
                                          "patternTransform",
                                          "viewBox",
                                          "rotate",
                                          "textLength",
                                          "stroke-width",
                                          "stroke-dasharray",
                                          "stroke-dashoffset",
                                          "stroke-miterlimit",
                                          "letter-spacing",
                                          "word-spacing",
                                          "stdDeviation",
                                          "refX",
                                          "refY",
                                          "markerWidth",
                                          "markerHeight",
                                          "startOffset",
                                          "font-size",
                                          "baseline-shift",
                                          "kerning",
                                          "pathLength"};

// Names are compared whole and case-sensitively, so a longer name that merely contains "width" is
// not taken for it.
bool IsNumericAttribute(const char* name) {
  for (const char* n : NUMERIC_ATTRIBUTES)
    if (std::strcmp(n, name) == 0) return true;
  return false;
}

// Asked about the character before a possible number. Digits count as name characters too, so in
// "layer12" the 1 is passed over because of the r, and the 2 because of the 1.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '#' || c == '-'; }

// The first number of `text` out of bounds (infinite, not a number or too large), if any. In style
// text, digits inside a name ("layer12", "#ff0000") are not numbers; in path data a letter before
// a number is a command.
bool FindWildNumber(const std::string& text, bool styleText, std::string& wild) {
  const char* s = text.c_str();
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const char c = s[i];
    // A sign or point opens a number only before a digit or another point: "-.5" is read from its
    // sign. A pair such as "-." also gets through here, and is turned away below when strtod reads
    // nothing.
    const bool starts = std::isdigit(static_cast<unsigned char>(c)) ||
                        ((c == '.' || c == '-' || c == '+') && i + 1 < n &&
                         (std::isdigit(static_cast<unsigned char>(s[i + 1])) || s[i + 1] == '.'));
    // A sign is looked at even right behind a name in style text, so "a-12" is still read as -12.
    if (!starts || (styleText && i > 0 && IsNameChar(s[i - 1]) && c != '-' && c != '+')) {
      ++i;
      continue;
    }
    char* end = nullptr;
    // An exponent too large for a double comes back as infinity, so "1e999" is caught by the
    // finiteness test.
    const double v = std::strtod(s + i, &end);
    if (end == s + i) {
      ++i;
      continue;
    }
    if (!std::isfinite(v) || std::fabs(v) > SvgCheck::MAX_NUMBER) {
      wild.assign(s + i, static_cast<std::size_t>(end - (s + i)));
      return true;
    }
    // Goes on right behind the number, which separates path data written without spaces: "10-20"
    // gives 10 and then -20, "1.5.5" gives 1.5 and then .5.
    i = static_cast<std::size_t>(end - s);
  }
  return false;
}

// A font size in pixels given the inherited one; false when it is not a length this check knows
// (the library then falls back to the inherited size, which is already checked).
bool FontSizeOf(const std::string& value, double inherited, double root, double& px) {
  const char* s = value.c_str();
  while (std::isspace(static_cast<unsigned char>(*s))) ++s;
  // Keywords give the same pixels whatever size is inherited.
  static const std::pair<const char*, double> KEYWORDS[] = {{"xx-small", 9}, {"x-small", 10}, {"small", 13},
                                                            {"medium", 16},  {"large", 18},   {"x-large", 24},
                                                            {"xx-large", 32}};
  for (const auto& [name, size] : KEYWORDS)
    if (std::strncmp(s, name, std::strlen(name)) == 0) return px = size, true;
  if (std::strncmp(s, "larger", 6) == 0) return px = inherited * 1.2, true;
  if (std::strncmp(s, "smaller", 7) == 0) return px = inherited / 1.2, true;
  char* end = nullptr;
  const double v = std::strtod(s, &end);
  if (end == s) return false;
  std::string unit(end);
  // Dropping all white space from the rest lets "12 px" and a value with trailing blanks find
  // their unit.
  unit.erase(std::remove_if(unit.begin(), unit.end(), [](unsigned char c) { return std::isspace(c); }), unit.end());
  // Absolute units go through 96 pixels to the inch, so "9pt" is 12; relative ones scale the
  // inherited size, so with 20 inherited "2em" is 40 and "150%" is 30. With 16 for both inherited
  // and root, an unknown unit makes 2 into 2 x 16 x 100 = 3200.
  if (unit.empty() || unit == "px") px = v;
  else if (unit == "pt") px = v * 96 / 72;
  else if (unit == "pc") px = v * 16;
  else if (unit == "in") px = v * 96;
  else if (unit == "cm") px = v * 96 / 2.54;
  else if (unit == "mm") px = v * 96 / 25.4;
  else if (unit == "em") px = v * inherited;
  else if (unit == "rem") px = v * root;
  else if (unit == "ex" || unit == "ch") px = v * inherited / 2;
  else if (unit == "%") px = v * inherited / 100;
  else px = std::fabs(v) * std::max(inherited, root) * 100;  // an unknown unit is taken at its worst
  return true;
}

// Every font-size declaration of a style text ("font-size: 12px; fill: red").
std::vector<std::string> FontSizeDeclarations(const std::string& css) {
  // A plain text search rather than a CSS parser, which serves both whole style sheets and style
  // attributes.
  std::vector<std::string> out;
  for (std::size_t at = css.find("font-size"); at != std::string::npos; at = css.find("font-size", at + 1)) {
    std::size_t colon = at + 9;
    while (colon < css.size() && std::isspace(static_cast<unsigned char>(css[colon]))) ++colon;
    // Requiring the colon leaves out longer property names such as "font-size-adjust".
    if (colon >= css.size() || css[colon] != ':') continue;
    // The value stops before "!" so that "!important" is not read as part of the unit. Without any
    // end mark it runs to the end of the text, as the last declaration of a style attribute may.
    std::size_t end = css.find_first_of(";}!", colon + 1);
    out.push_back(css.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1));
  }
  return out;
}

// Borrows the line index and the caller's message string, so it must not outlive the call to Check
// that made it.
struct Checker {
  const LineIndex& lines;
  std::string& problem;
  // What style sheets may do to any element: the largest size they set, and the largest factor
  // they apply to the inherited size (rules may match at every level, so the factor compounds).
  double sheetSize = 0;
  // Both values stay 0 when no sheet sets such a size, and then have no effect on the maximum
  // taken for each element.
  double sheetFactor = 0;

  // Always answers false, so that a caller can report and leave in one statement. A negative
  // offset, meaning the position is unknown, becomes 0 before the cast, which would otherwise wrap
  // it to a huge position.
  bool Fail(const pugi::xml_node& node, const std::string& what) {
    problem = "line " +
              std::to_string(lines.LineOf(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, node.offset_debug())))) +
              ": " + what;
    return false;
  }

  // Here px only grows: when an element has several font-size declarations, the largest counts,
  // whichever one the cascade would pick.
  bool CheckFontSize(const pugi::xml_node& node, const std::string& value, double inherited, double& px) {
    double size = 0;
    if (!FontSizeOf(value, inherited, 16, size)) return true;
    // Finiteness needs its own test because a comparison with NaN is false and would let it pass.
    if (!std::isfinite(size) || size > SvgCheck::MAX_FONT_SIZE)
      return Fail(node, "font-size " + value + " comes to more than " + std::to_string(int(SvgCheck::MAX_FONT_SIZE)) +
                            " pixels");
    px = std::max(px, size);
    return true;
  }
};

}  // namespace

// The message is written only on failure; after success it holds whatever the caller had in it.
bool SvgCheck::Check(const std::string& text, std::string& problem) {
  pugi::xml_document doc;
  const LineIndex lines(text);
  // Naming the encoding keeps pugixml from guessing it from the first bytes.
  pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    problem = "line " +
              std::to_string(lines.LineOf(static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, parsed.offset)))) +
              ": not well-formed XML (" + parsed.description() + ")";
    return false;
  }
  pugi::xml_node root = doc.document_element();
  if (!root) {
    problem = "no document element";
    return false;
  }
  Checker checker{lines, problem};

  // Style sheets first: their rules reach elements anywhere in the document.
  struct Item {
    pugi::xml_node node;
    // The document element is level 1.
    int depth;
  };
  // An explicit stack instead of recursion, so that a deeply nested document ends in a message and
  // not in an exhausted call stack.
  std::vector<Item> todo{{root, 1}};
  while (!todo.empty()) {
    Item item = todo.back();
    todo.pop_back();
    if (item.depth > MAX_NESTING)
      return checker.Fail(item.node, "elements nest deeper than " + std::to_string(MAX_NESTING) + " levels");
    const char* name = item.node.name();
    // The prefix is skipped so that "svg:style" counts as a style sheet too.
    const char* local = std::strchr(name, ':') ? std::strchr(name, ':') + 1 : name;
    if (std::strcmp(local, "style") == 0) {
      const std::string css = item.node.child_value();
      std::string wild;
      if (FindWildNumber(css, true, wild))
        return checker.Fail(item.node, "the number " + wild + " in a style sheet is out of bounds");
      for (const std::string& decl : FontSizeDeclarations(css)) {
        // Each declaration is measured against an inherited size of 0 and of 1 to tell relative
        // from absolute. "2em" gives 0 and 2, so it is a factor of 2; "20px" gives 20 twice, so it
        // is a size, and so is "2rem" with 32 twice.
        double absolute = 0, relative = 0;
        if (!FontSizeOf(decl, 0, 16, absolute)) continue;
        // Whether a value can be read does not depend on the inherited size, so this answer needs
        // no test.
        FontSizeOf(decl, 1, 16, relative);
        if (relative != absolute) checker.sheetFactor = std::max(checker.sheetFactor, relative);
        else checker.sheetSize = std::max(checker.sheetSize, absolute);
      }
    }
    // Pushed from last to first, children come off the stack in document order, so the failure
    // reported is the earliest one this walk can find.
    for (pugi::xml_node child = item.node.last_child(); child; child = child.previous_sibling())
      if (child.type() == pugi::node_element) todo.push_back({child, item.depth + 1});
  }
  // Only the largest size was kept, not the sheet it came from, so the failure points at the
  // document element.
  if (checker.sheetSize > MAX_FONT_SIZE)
    return checker.Fail(root,
                        "a style sheet sets a font-size larger than " + std::to_string(int(MAX_FONT_SIZE)) + " pixels");

  // Then every element with the font size it inherits.
  struct Sized {
    pugi::xml_node node;
    double inherited;
  };
  // Starts from 16 pixels, the size that "medium" stands for in FontSizeOf.
  std::vector<Sized> walk{{root, 16}};
  while (!walk.empty()) {
    Sized item = walk.back();
    walk.pop_back();
    double px = 0;
    bool own = false;
    for (pugi::xml_attribute a : item.node.attributes()) {
      const std::string value = a.value();
      // A style attribute goes through both checks: its numbers as style text, then each font-size
      // declared in it.
      const bool isStyle = std::strcmp(a.name(), "style") == 0;
      if (!isStyle && !IsNumericAttribute(a.name())) continue;
      std::string wild;
      const bool fontSize = std::strcmp(a.name(), "font-size") == 0;  // checked as a size below
      if (!fontSize && FindWildNumber(value, isStyle, wild))
        return checker.Fail(item.node, std::string("the number ") + wild + " in " + a.name() + " is out of bounds");
      if (fontSize) {
        own = true;
        if (!checker.CheckFontSize(item.node, value, item.inherited, px)) return false;
      } else if (isStyle) {
        for (const std::string& decl : FontSizeDeclarations(value)) {
          own = true;
          if (!checker.CheckFontSize(item.node, decl, item.inherited, px)) return false;
        }
      }
    }
    double size = own ? px : item.inherited;
    // Selectors are not evaluated: every sheet rule is assumed to match every element, and the
    // largest outcome is handed to the children. With a factor of 2 and no other sizes, the root
    // gets 32, its child 64 and the grandchild 128.
    size = std::max({size, checker.sheetSize, item.inherited * checker.sheetFactor});
    // Sizes of the element's own, the sheets' absolute size and the inherited size have each met
    // the limit already, so what can still pass it is the compounded factor.
    if (size > MAX_FONT_SIZE)
      return checker.Fail(item.node, "style sheet rules make the font-size larger than " +
                                         std::to_string(int(MAX_FONT_SIZE)) + " pixels");
    for (pugi::xml_node child = item.node.last_child(); child; child = child.previous_sibling())
      if (child.type() == pugi::node_element) walk.push_back({child, size});
  }

  // The walk bounded the bare numbers, but a unit can still multiply them: "1000in" comes to 96000
  // pixels. The font length parser is reused with 16 for both em and rem. A side that is absent or
  // cannot be read as a length passes.
  for (const char* side : {"width", "height"}) {
    double px = 0;
    pugi::xml_attribute a = root.attribute(side);
    if (a && FontSizeOf(a.value(), 16, 16, px) && std::fabs(px) > MAX_DOCUMENT_SIDE)
      return checker.Fail(root, std::string("the document's ") + side + " " + a.value() + " is larger than " +
                                    std::to_string(int(MAX_DOCUMENT_SIDE)));
  }
  return true;
}

}  // namespace Engine
