#include "engine/render/TextLayouts.h"

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DrawingLibraries.h"
#include "engine/render/RichText.h"

namespace Engine {

namespace {
constexpr std::size_t MAX_LAYOUTS = 512;
constexpr const char* PREFERRED_FAMILY = "Noto Sans CJK JP";

// Pango's wrapping takes time that grows with the square of a word's length once a word must be
// broken inside (100,000 letters without a space: half a minute). A word longer than this is given a
// place to break between every two of its characters, an invisible one, so that it wraps as if
// broken anywhere and drawing time stays bounded.
constexpr int LONG_WORD = 200;
const char ZERO_WIDTH_SPACE[] = "\xE2\x80\x8B";
// Marks a layout whose text holds such spaces (they are not counted in line offsets).
const char INSERTED_BREAKS[] = "engine-inserted-breaks";

// The character after the one at `p` in text Pango holds (always valid UTF-8). GLib's own stepping
// reads a table of GLib's, which would load GLib before main just for this.
const char* NextChar(const char* p) {
  ++p;
  while ((static_cast<unsigned char>(*p) & 0xC0) == 0x80) ++p;
  return p;
}

bool IsBreakingSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Puts a zero-width space between the characters of every word of the markup's text longer than
// LONG_WORD (tags and entities are left whole; a tag does not end a word). Answers whether any was.
bool BreakLongWords(std::string& markup) {
  struct Char {
    std::size_t at, length;
    int word;  // -1 for a space
  };
  std::vector<Char> chars;
  std::vector<int> wordLengths;
  bool inWord = false, any = false;
  for (std::size_t i = 0; i < markup.size();) {
    const unsigned char c = static_cast<unsigned char>(markup[i]);
    if (c == '<') {
      const std::size_t end = markup.find('>', i);
      i = end == std::string::npos ? markup.size() : end + 1;
      continue;
    }
    std::size_t len = 1;
    if (c == '&') {
      const std::size_t end = markup.find(';', i);
      len = end == std::string::npos ? 1 : end + 1 - i;
    } else if (c >= 0x80) {
      while (i + len < markup.size() && (static_cast<unsigned char>(markup[i + len]) & 0xC0) == 0x80) ++len;
    }
    if (IsBreakingSpace(c)) {
      inWord = false;
      chars.push_back({i, len, -1});
    } else {
      if (!inWord) wordLengths.push_back(0);
      inWord = true;
      any = ++wordLengths.back() > LONG_WORD || any;
      chars.push_back({i, len, static_cast<int>(wordLengths.size()) - 1});
    }
    i += len;
  }
  if (!any) return false;
  std::string out;
  out.reserve(markup.size() * 2);
  std::size_t copied = 0;
  int previousWord = -1;
  for (const Char& ch : chars) {
    if (ch.word >= 0 && ch.word == previousWord && wordLengths[ch.word] > LONG_WORD) {
      out.append(markup, copied, ch.at - copied);
      out += ZERO_WIDTH_SPACE;
      copied = ch.at;
    }
    previousWord = ch.word;
  }
  out.append(markup, copied, std::string::npos);
  markup = std::move(out);
  return true;
}

std::string Fixed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

bool HasJapanese(FcPattern* font) {
  FcLangSet* langs = nullptr;
  if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) != FcResultMatch) return false;
  return FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
}

// The font fontconfig gives for `query` (a new reference), or nullptr.
FcPattern* BestMatch(const std::string& query) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query.c_str()));
  if (!pattern) return nullptr;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult res;
  FcPattern* match = FcFontMatch(nullptr, pattern, &res);
  FcPatternDestroy(pattern);
  return match;
}

// The family fontconfig actually gives for `query`, if that font covers Japanese.
std::string JapaneseFamily(const char* query) {
  std::string result;
  if (FcPattern* match = BestMatch(query)) {
    FcChar8* fam = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch && HasJapanese(match))
      result = reinterpret_cast<const char*>(fam);
    FcPatternDestroy(match);
  }
  return result;
}

// Without these no text is laid out (said once): texts then have one empty line and no height.
bool CanLayOut() {
  using DrawingLibraries::Library;
  return DrawingLibraries::Ready(
      {Library::GLib, Library::GObject, Library::Fontconfig, Library::Cairo, Library::Pango, Library::PangoCairo},
      "No text can be shown");
}
}  // namespace

TextLayouts& TextLayouts::Instance() {
  static TextLayouts layouts;
  return layouts;
}

TextLayouts::TextLayouts() {
  DrawingLibraries::WaitForBackground();
  if (!CanLayOut()) return;
  // The family is resolved before the font map exists: a new font map starts fontconfig on a
  // thread of its own, and a query racing it would read every configuration file and font cache a
  // second time. Resolved first, the one configuration is shared.
  FontFamily();
  // A font map of our own, released with the layouts at exit, so its caches do not outlive us.
  fontMap = pango_cairo_font_map_new();
  context = pango_font_map_create_context(fontMap);
  // Points are pixels, and no hinting: line breaks then scale with the stage instead of jumping.
  pango_cairo_context_set_resolution(context, 72);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
}

TextLayouts::~TextLayouts() {
  Clear();
  if (context) g_object_unref(context);
  if (fontMap) g_object_unref(fontMap);
}

void TextLayouts::Clear() {
  for (Entry& e : entries) g_object_unref(e.layout);
  entries.clear();
  index.clear();
}

const std::string& TextLayouts::FontFamily() {
  if (!family.empty()) return family;
  std::string preferred = JapaneseFamily(PREFERRED_FAMILY);
  if (preferred == PREFERRED_FAMILY) {
    family = preferred;
  } else {
    std::string fallback = JapaneseFamily("sans-serif:lang=ja");
    if (fallback.empty()) {
      Log::Warning("No Japanese font found (wanted \"Noto Sans CJK JP\"); Japanese text may not show.");
      family = "sans-serif";
    } else {
      Log::Info("Font \"Noto Sans CJK JP\" not found; using \"" + fallback + "\".");
      family = fallback;
    }
  }
  return family;
}

namespace {
// What a text is laid out from, and the key naming it.
struct Request {
  RichTextMarkup markup;
  double fontPx = 0, widthPx = 0;
  bool wrap = false;
  int column = 0;
  std::string key;
};

bool Prepare(const Text& text, double scaleX, double scaleY, Request& request) {
  if (text.GetText().empty() || !(scaleX > 0) || !(scaleY > 0)) return false;
  double fontPx = text.FontSize() * scaleY;
  if (!(fontPx > 0.05)) return false;
  request.fontPx = std::min(fontPx, 4000.0);
  Rect r = text.Object() ? text.Object()->Rect().GetRect() : Rect();
  // Wider than any screen is as good as unlimited, and keeps Pango's integer units in range.
  request.widthPx = std::min(static_cast<double>(r.width) * scaleX, 1e5);
  request.wrap = text.Wrap() && request.widthPx >= 1;
  request.column = static_cast<int>(text.Alignment()) % 3;
  request.markup = RichText::ToMarkup(text.GetText(), text.RichText(), scaleY);
  request.key = request.markup.markup;
  request.key += '\x1f';
  request.key += Fixed(request.fontPx) + '|' + (request.wrap ? Fixed(request.widthPx) : std::string("-")) + '|' +
                 std::to_string(request.column) + '|' + (text.Bold() ? "b" : "") + '|' + Fixed(text.LineSpacing());
  return true;
}
}  // namespace

std::string TextLayouts::Key(const Text& text, double scaleX, double scaleY) {
  Request request;
  return Prepare(text, scaleX, scaleY, request) ? request.key : std::string();
}

const std::vector<std::string>& TextLayouts::FontFiles() {
  if (fontFilesKnown || !context) return fontFiles;
  fontFilesKnown = true;
  for (const char* style : {"", ":bold"}) {
    if (FcPattern* match = BestMatch(FontFamily() + style)) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        fontFiles.emplace_back(reinterpret_cast<const char*>(file));
      FcPatternDestroy(match);
    }
  }
  // Installing or removing a font rewrites fontconfig's caches, which changes these folders.
  if (FcStrList* dirs = FcConfigGetCacheDirs(nullptr)) {
    while (FcChar8* dir = FcStrListNext(dirs)) fontFiles.emplace_back(reinterpret_cast<const char*>(dir));
    FcStrListDone(dirs);
  }
  return fontFiles;
}

PangoLayout* TextLayouts::Layout(const Text& text, double scaleX, double scaleY, std::string* keyOut) {
  Request request;
  if (!context || !Prepare(text, scaleX, scaleY, request)) return nullptr;
  const std::string& key = request.key;
  if (keyOut) *keyOut = key;
  const double fontPx = request.fontPx, widthPx = request.widthPx;
  const bool wrap = request.wrap;
  const int column = request.column;
  RichTextMarkup& markup = request.markup;

  auto it = index.find(key);
  if (it != index.end()) {
    entries.splice(entries.begin(), entries, it->second);
    return it->second->layout;
  }

  PangoLayout* layout = pango_layout_new(context);
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, FontFamily().c_str());
  pango_font_description_set_absolute_size(font, fontPx * PANGO_SCALE);
  if (text.Bold()) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);

  if (wrap && BreakLongWords(markup.markup)) {
    g_object_set_data(G_OBJECT(layout), INSERTED_BREAKS, GINT_TO_POINTER(1));
    Log::Warning("Text" + (text.Object() ? " on " + text.Object()->Path() : std::string()) + ": a word longer than " +
                 std::to_string(LONG_WORD) + " characters is broken anywhere");
  }
  GError* error = nullptr;
  if (!pango_parse_markup(markup.markup.c_str(), -1, 0, nullptr, nullptr, nullptr, &error)) {
    // Should not happen (the markup is built, not taken from the text); show the words at least.
    Log::Error(std::string("Text could not be styled: ") + (error ? error->message : "") + " in \"" + text.GetText() +
               "\"");
    if (error) g_error_free(error);
    pango_layout_set_text(layout, markup.plain.c_str(), -1);
  } else {
    pango_layout_set_markup(layout, markup.markup.c_str(), -1);
  }
  if (wrap) {
    pango_layout_set_width(layout, static_cast<int>(widthPx * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  } else {
    pango_layout_set_width(layout, -1);
  }
  static const PangoAlignment aligns[] = {PANGO_ALIGN_LEFT, PANGO_ALIGN_CENTER, PANGO_ALIGN_RIGHT};
  pango_layout_set_alignment(layout, aligns[column]);
  float spacing = text.LineSpacing();
  if (spacing > 0 && std::fabs(spacing - 1.0f) > 1e-4f) pango_layout_set_line_spacing(layout, spacing);

  entries.push_front({key, layout});
  index[key] = entries.begin();
  while (entries.size() > MAX_LAYOUTS) {
    g_object_unref(entries.back().layout);
    index.erase(entries.back().key);
    entries.pop_back();
  }
  return layout;
}

namespace {
// The scale at which a text is laid out as drawn: its world scale, or the design size while it is
// scaled to nothing (mid-animation), so that it still has lines and a height.
void WorldScaleOf(const Text& text, double& sx, double& sy) {
  sx = sy = 1;
  if (!text.Object()) return;
  Matrix2D m = text.Object()->Rect().WorldMatrix();
  sx = std::hypot(m.a, m.b);
  sy = std::hypot(m.c, m.d);
  if (!(sx > 1e-6) || !(sy > 1e-6)) sx = sy = 1;
}
}  // namespace

std::vector<TextLineInfo> TextLayouts::Lines(const Text& text) {
  double sx = 1, sy = 1;
  WorldScaleOf(text, sx, sy);
  PangoLayout* layout = Layout(text, sx, sy);
  std::vector<TextLineInfo> lines;
  if (!layout) {
    lines.push_back({0});
    return lines;
  }
  const char* content = pango_layout_get_text(layout);
  const bool inserted = g_object_get_data(G_OBJECT(layout), INSERTED_BREAKS) != nullptr;
  // Offsets in the text as written: characters of the layout less the breaks put in for long words.
  const char* counted = content;
  int offset = 0;
  for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
    auto* line = static_cast<PangoLayoutLine*>(l->data);
    const char* start = content + line->start_index;
    for (; counted < start; counted = NextChar(counted))
      if (!inserted || std::strncmp(counted, ZERO_WIDTH_SPACE, 3) != 0) ++offset;
    lines.push_back({offset});
  }
  if (lines.empty()) lines.push_back({0});
  return lines;
}

Vector2 TextLayouts::LaidOutSize(const Text& text, float pixelsPerUnit) {
  double sx = pixelsPerUnit, sy = pixelsPerUnit;
  if (!(pixelsPerUnit > 0)) WorldScaleOf(text, sx, sy);
  PangoLayout* layout = Layout(text, sx, sy);
  if (!layout) return {0, 0};
  PangoRectangle logical;
  pango_layout_get_pixel_extents(layout, nullptr, &logical);
  return {static_cast<float>(logical.width / sx), static_cast<float>(logical.height / sy)};
}

}  // namespace Engine
