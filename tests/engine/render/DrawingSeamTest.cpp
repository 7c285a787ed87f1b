// The drawing libraries (Cairo, Pango, librsvg and the GLib and fontconfig under them) stay behind
// engine/render: only its .cpp files and its private headers may name them, so that another drawing
// back end (a browser canvas) can stand behind the same interface. Everything else of the engine, the
// framework, the room and the game may include only the public headers of engine/render, and may
// neither include a drawing library's header nor name one of its types; as everything they include
// is checked alike, nothing reaches the libraries through an include either.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path TREE = PROJECT_SOURCE_TREE;
// The headers of engine/render that the rest of the code may include; every other one is private.
const std::set<std::string> PUBLIC_RENDER_HEADERS = {"engine/render/Renderer.h", "engine/render/Materials.h",
                                                     "engine/render/SvgCheck.h"};
// Where code that is not the drawing back end lives.
const char* const SCANNED_FOLDERS[] = {"engine", "karv", "rooms", "app"};

const std::regex BACKEND_INCLUDE(
    R"re(^\s*#\s*include\s*[<"]([^>"]*(cairo|pango|rsvg|glib|gio/|gobject|fontconfig)[^>"]*)[>"])re",
    std::regex::icase);
const std::regex PROJECT_INCLUDE(R"re(^\s*#\s*include\s*"((engine|karv|rooms|app)/[^"]+)")re");
const std::regex BACKEND_NAME(
    R"re(\b(_?cairo_\w+|_?pango_\w+|_?rsvg_\w+|_?Pango[A-Z]\w*|_?Rsvg[A-Z]\w*|Fc[A-Z][a-z]\w*|g_object_\w+|GError)\b)re");

bool IsSource(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inc";
}

std::string Relative(const fs::path& p) { return fs::relative(p, TREE).generic_string(); }

bool InsideBackend(const std::string& file) {
  if (!file.starts_with("engine/render/")) return false;
  return fs::path(file).extension() != ".h" || !PUBLIC_RENDER_HEADERS.count(file);
}

// The file's lines with comments and the contents of string literals blanked out.
std::vector<std::string> CodeLines(const std::string& text) {
  std::vector<std::string> lines(1);
  bool block = false, quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i], next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '\n') {
      lines.emplace_back();
      quoted = false;
      continue;
    }
    if (block) {
      if (c == '*' && next == '/') block = false, ++i;
      continue;
    }
    if (quoted) {
      if (c == '\\') ++i;
      else if (c == '"') quoted = false, lines.back() += c;
      continue;
    }
    if (c == '/' && next == '/') {
      while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
      continue;
    }
    if (c == '/' && next == '*') {
      block = true, ++i;
      continue;
    }
    // An include's file name is kept: it is what is checked.
    if (c == '"' && lines.back().find("#") == std::string::npos) quoted = true;
    lines.back() += c;
  }
  return lines;
}

// What `file` says that reaches a drawing library: "file:line: why" for each such line. Every file it
// includes of the scanned folders is scanned too, so a file's own lines are all that need looking at.
std::vector<std::string> Reaches(const std::string& file) {
  std::ifstream in(TREE / file);
  std::stringstream text;
  text << in.rdbuf();
  const std::vector<std::string> lines = CodeLines(text.str());
  std::vector<std::string> found;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string where = file + ":" + std::to_string(n + 1) + ": ";
    std::smatch m;
    if (std::regex_search(lines[n], m, BACKEND_INCLUDE)) found.push_back(where + "includes <" + m[1].str() + ">");
    else if (std::regex_search(lines[n], m, PROJECT_INCLUDE) && InsideBackend(m[1].str()))
      found.push_back(where + "includes " + m[1].str() + ", private to engine/render");
    else if (std::regex_search(lines[n], m, BACKEND_NAME)) found.push_back(where + "names " + m[1].str());
  }
  return found;
}

TEST(DrawingSeam, NothingOutsideTheRenderersBackEndReachesTheDrawingLibraries) {
  int scanned = 0;
  for (const char* folder : SCANNED_FOLDERS) {
    ASSERT_TRUE(fs::is_directory(TREE / folder)) << folder;
    for (const auto& entry : fs::recursive_directory_iterator(TREE / folder)) {
      if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
      const std::string file = Relative(entry.path());
      if (InsideBackend(file)) continue;
      ++scanned;
      for (const std::string& problem : Reaches(file)) ADD_FAILURE() << problem;
    }
  }
  EXPECT_GT(scanned, 100) << "the tree was not found";
}

// The scanner itself, on lines of the kinds it must tell apart.
TEST(DrawingSeam, TheScanSeesIncludesAndNamesButNotComments) {
  const std::vector<std::string> lines = CodeLines(
      "#include <cairo.h>\n"
      "// a cairo_t* in a comment\n"
      "Log::Error(\"cairo_t in a message\"); /* PangoLayout */ int x;\n"
      "PangoLayout* layout;\n"
      "typedef struct _RsvgHandle RsvgHandle;\n"
      "#include \"engine/render/TextLayouts.h\"\n");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_TRUE(std::regex_search(lines[0], BACKEND_INCLUDE));
  EXPECT_FALSE(std::regex_search(lines[1], BACKEND_NAME)) << lines[1];
  EXPECT_FALSE(std::regex_search(lines[2], BACKEND_NAME)) << lines[2];
  EXPECT_TRUE(std::regex_search(lines[3], BACKEND_NAME));
  EXPECT_TRUE(std::regex_search(lines[4], BACKEND_NAME));
  std::smatch m;
  ASSERT_TRUE(std::regex_search(lines[5], m, PROJECT_INCLUDE)) << lines[5];
  EXPECT_TRUE(InsideBackend(m[1].str()));
  EXPECT_FALSE(InsideBackend("engine/render/Renderer.h"));
  EXPECT_TRUE(InsideBackend("engine/render/Renderer.cpp"));
}

}  // namespace
