/*
 * Hands whole SVG documents as text to SvgCheck::Check and looks at its verdict and at the problem
 * text it fills in on refusal. One test runs over the art in the source tree, the other over a
 * table of small documents, accepted or refused with a given piece of the message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/SvgCheck.h"

using Engine::SvgCheck;

namespace {

std::string Svg(const std::string& body, const std::string& attributes = "width=\"100\" height=\"100\"") {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes + ">\n" + body + "\n</svg>\n";
}

TEST(SvgCheck, TheGamesArtPasses) {
  int checked = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(PROJECT_SOURCE_TREE "/assets/art")) {
    if (e.path().extension() != ".svg") continue;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    std::string problem;
    EXPECT_TRUE(SvgCheck::Check(text.str(), problem)) << e.path() << ": " << problem;
    ++checked;
  }
  // Without this a folder holding no .svg file would pass with nothing checked.
  EXPECT_GT(checked, 0);
}

TEST(SvgCheck, SizesAndNumbersOutOfBoundsAreRefusedWithTheirLine) {
  struct Case {
    std::string svg;
    bool accepted;
    std::string fragment;  // of the problem, when refused
  };
  const std::string deep = [] {
    std::string s;
    for (int i = 0; i < 300; ++i) s += "<g>";
    for (int i = 0; i < 300; ++i) s += "</g>";
    return s;
  }();
  // Relative sizes count against the inherited one: 2em in 40 is 80 and passes, 3em in 3000 is
  // 9000 and does not. The class rule on five nested levels would multiply by 4 five times, 1024
  // in all. Digits in a colour or an id are not taken for such numbers.
  const Case cases[] = {
      {Svg("<text font-size=\"22\" fill=\"#999999\" id=\"layer12345678\">AD</text>"), true, ""},
      {Svg("<rect x=\"-5e5\" y=\".5\" width=\"10\" height=\"1e-30\"/>"), true, ""},
      {Svg("<g font-size=\"40\"><text font-size=\"2em\">A</text></g>"), true, ""},
      {Svg("<text font-size=\"1e7\">A</text>"), false, "line 2: font-size 1e7"},
      {Svg("<text style=\"fill:red; font-size: 5000px\">A</text>"), false, "line 2: font-size"},
      {Svg("<g font-size=\"3000\">\n<text font-size=\"3em\">A</text></g>"), false, "line 3: font-size 3em"},
      {Svg("<text font-size=\"80in\">A</text>"), false, "font-size 80in"},
      // A rule that may match at every level compounds.
      {Svg("<style>.big { font-size: 4em }</style>\n<g class=\"big\"><g class=\"big\"><g class=\"big\"><g "
           "class=\"big\">"
           "<text class=\"big\">A</text></g></g></g></g>"),
       false, "style sheet rules"},
      {Svg("<style>text { font-size: 1e6px }</style>"), false, "style sheet"},
      {Svg("<path d=\"M0 0L1e400 5\"/>"), false, "the number 1e400 in d"},
      {Svg("<g transform=\"scale(1e9)\"/>"), false, "the number 1e9 in transform"},
      {Svg("", "width=\"1e6\" height=\"10\""), false, "the document's width"},
      {Svg(deep), false, "nest deeper than 256"},
      {"<svg><g>", false, "line 1: not well-formed XML"},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_EQ(SvgCheck::Check(c.svg, problem), c.accepted) << c.svg.substr(0, 200) << "\n" << problem;
    if (!c.accepted) {
      EXPECT_NE(problem.find(c.fragment), std::string::npos) << problem;
    }
  }
}

}  // namespace
