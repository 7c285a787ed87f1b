/*
 * Draws labels into a 200 by 200 frame and judges them by counting inked pixels, and asks the same
 * Text objects for their lines and sizes without looking at pixels. A separate table test hands
 * tagged strings straight to RichText and lets Pango parse the result. Each drawing test goes
 * through AddText, which replaces the whole scene, so one label is on stage at a time; after
 * changing a label, a test has to render again before it counts ink.
 */
#include <pango/pangocairo.h>

#include "engine/render/RichText.h"
#include "engine/render/TextLayouts.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderFixture.h"

using namespace Engine;

namespace {
struct TextDrawing : RenderFixture {
  // Clears the world before building, so a Text pointer from an earlier call must not be used
  // after the next one. The label covers x and y from 0 to 200, which the pixel ranges in the
  // tests below rely on.
  Text* AddText(const std::string& content, float size = 24, Color color = Color(1, 1, 1)) {
    World::Clear();
    scene = World::AddScene(std::make_unique<Scene>("Text"));
    SceneObject* o = Place("Label", 0, 0, 200, 200);
    auto* text = o->AddComponent<Text>();
    text->SetText(content);
    text->SetFontSize(size);
    text->SetColor(color);
    return text;
  }
  // Builds, renders and counts in one go. Size and bold style are set on the component, so the
  // effect of a tag can be compared with the plain setting, pixel count against pixel count.
  int InkOf(const std::string& content, bool bold = false, float size = 24) {
    AddText(content, size)->SetBold(bold);
    renderer->Render();
    return InkAll();
  }
  // Number of pixels where red clearly dominates.
  int RedPixels() {
    int n = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) {
        Color c = At(x, y);
        // White letters fail on green and blue, so beside white text only the red word is counted.
        // Dim edge pixels with red at or below 0.5 are left out too.
        if (c.r > 0.5f && c.g < 0.3f && c.b < 0.3f) ++n;
      }
    return n;
  }
};

// codePoint counts characters, not bytes, and must lie before the end of the string, because the
// second call steps one character further without a length check.
std::string CharAt(const std::string& utf8, int codePoint) {
  const char* p = g_utf8_offset_to_pointer(utf8.c_str(), codePoint);
  const char* next = g_utf8_offset_to_pointer(p, 1);
  return std::string(p, next - p);
}
}  // namespace

TEST_F(TextDrawing, JapaneseAndEnglishDrawInkWhereAligned) {
  struct Case {
    const char* content;
    TextAnchor anchor;
    int x0, y0, x1, y1;  // the quarter of the frame where the ink must be
  } cases[] = {
      {"日本語", TextAnchor::UpperLeft, 0, 0, 100, 60},
      {"日本語", TextAnchor::LowerRight, 100, 140, 200, 200},
      {"Hello", TextAnchor::MiddleCenter, 50, 80, 150, 120},
      {"Hello", TextAnchor::UpperRight, 100, 0, 200, 60},
  };
  for (const Case& c : cases) {
    Text* text = AddText(c.content);
    text->SetAlignment(c.anchor);
    renderer->Render();
    int inside = Ink(c.x0, c.y0, c.x1, c.y1), total = InkAll();
    EXPECT_GT(inside, 100) << c.content << " anchor " << static_cast<int>(c.anchor);
    EXPECT_EQ(inside, total) << c.content << " draws only in its corner";
  }
}

TEST_F(TextDrawing, JapaneseGlyphsAreNotMissingGlyphBoxes) {
  // A missing glyph draws the same hex box for every character; real glyphs differ.
  AddText("日");
  renderer->Render();
  int one = InkAll();
  AddText("語");
  renderer->Render();
  int other = InkAll();
  EXPECT_GT(one, 50);
  EXPECT_NE(one, other);
  PangoLayout* layout = TextLayouts::Instance().Layout(*AddText("日本語"), 1, 1);
  ASSERT_NE(layout, nullptr);
  // Asks Pango itself, so this check does not hang on how a missing-glyph box happens to look.
  EXPECT_EQ(pango_layout_get_unknown_glyphs_count(layout), 0);
}

TEST_F(TextDrawing, TagsAreStylesNeverText) {
  EXPECT_EQ(InkOf("<b></b><i></i><size=30></size><color=#ff0000></color>"), 0) << "tags alone draw nothing";
  EXPECT_EQ(InkOf("<b>Bold</b>"), InkOf("Bold", true)) << "<b> is the bold style";
  EXPECT_EQ(InkOf("<size=40>A</size>"), InkOf("A", false, 40)) << "<size> is the font size";
  EXPECT_EQ(InkOf("</b>Word</color>"), InkOf("Word")) << "stray closing tags are dropped";

  AddText("<color=#ff0000>red</color> white");
  renderer->Render();
  EXPECT_GT(RedPixels(), 30);
  AddText("<color=\"#ff0000\">red</color>");
  renderer->Render();
  EXPECT_GT(RedPixels(), 30) << "quoted colour";
}

TEST_F(TextDrawing, AnythingElseIsShownLiterally) {
  // The right side is the same text with the three signs taken out and the spaces kept, so extra
  // ink can only come from the signs.
  EXPECT_GT(InkOf("a < b & c > d"), InkOf("a  b  c  d")) << "<, & and > are characters";
  EXPECT_GT(InkOf("<color=nope>x"), InkOf("x")) << "a malformed tag shows as text";
  EXPECT_GT(InkOf("<u>x</u>"), InkOf("x")) << "an unknown tag shows as text";
  EXPECT_GT(InkOf("<span foreground='red'>x"), InkOf("x")) << "Pango markup in a text is not interpreted";
  // The yardstick is the bold x, so that more ink means the seven characters of the tags were
  // drawn, not merely a heavier letter.
  int boldX = InkOf("x", true);
  AddText("<b>x</b>")->SetRichText(false);
  renderer->Render();
  EXPECT_GT(InkAll(), boldX) << "without rich text the tags are plain characters";
}

TEST(RichTextMarkup, TranslatesTagsAndKeepsTheMarkupWellFormed) {
  // In "<<b>>" the outer signs belong to no tag and stay, the inner part is taken as a tag, which
  // leaves "<>". In "<size=big>x</size>" the opening tag is malformed and stays as text, while its
  // closing tag, now a stray one, is dropped.
  struct Case {
    const char* text;
    const char* plain;
  } cases[] = {
      {"<b>bold</b> and <i>italic</i>", "bold and italic"},
      {"<size=20>big</size>", "big"},
      {"<color=#0044cc>blue</color>", "blue"},
      {"<color=\"#0044cc\">blue</color>", "blue"},
      {"<color=#0044cc80>half</color>", "half"},
      {"<b><i>crossed</b> over</i>", "crossed over"},
      {"<b>never closed", "never closed"},
      {"a < b && c > d", "a < b && c > d"},
      {"<size=big>x</size>", "<size=big>x"},
      {"<color=#12>x", "<color=#12>x"},
      {"<color=#0044cc", "<color=#0044cc"},
      {"<<b>>", "<>"},
      {"line\nbreak", "line\nbreak"},
      {"\xff\xfe broken bytes", "\xef\xbf\xbd\xef\xbf\xbd broken bytes"},
      // Each byte that starts no well-formed character is replaced: overlong, surrogate, cut short,
      // beyond U+10FFFF; whole characters of every length stay.
      {"\xc0\xafx", "\xef\xbf\xbd\xef\xbf\xbdx"},
      {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xe3\x81", "\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xc3\xa9\xe3\x81\x82\xf0\x9f\x8e\xa8", "\xc3\xa9\xe3\x81\x82\xf0\x9f\x8e\xa8"},
  };
  for (const Case& c : cases) {
    RichTextMarkup m = RichText::ToMarkup(c.text, true, 1);
    EXPECT_EQ(m.plain, c.plain) << c.text;
    char* parsedText = nullptr;
    GError* error = nullptr;
    // Length -1 means the markup ends at its NUL, and 0 asks for no accelerator marker. Pango
    // allocates parsedText on success, and the caller frees it with g_free.
    ASSERT_TRUE(pango_parse_markup(m.markup.c_str(), -1, 0, nullptr, &parsedText, nullptr, &error))
        << c.text << " -> " << m.markup << ": " << (error ? error->message : "");
    EXPECT_EQ(std::string(parsedText), m.plain) << "what Pango shows is the tag-free text: " << c.text;
    g_free(parsedText);
  }
}

TEST_F(TextDrawing, LinesOfAWrappedParagraph) {
  Text* text = AddText("one two three four five six seven eight nine ten", 20);
  text->Object()->Rect().SetSizeDelta({120, 200});
  std::vector<TextLineInfo> lines = text->GetLines();
  ASSERT_GE(lines.size(), 3u);
  std::string plain = text->PlainText();
  EXPECT_EQ(lines[0].startCharIdx, 0);
  for (size_t i = 1; i < lines.size(); ++i) {
    EXPECT_GT(lines[i].startCharIdx, lines[i - 1].startCharIdx);
    // A character index can be used as a byte index here only because the text is plain ASCII.
    EXPECT_EQ(plain[lines[i].startCharIdx - 1], ' ') << "English breaks between words, line " << i;
  }
  text->Object()->Rect().SetSizeDelta({1000, 200});
  EXPECT_EQ(text->GetLines().size(), 1u) << "the query follows the rectangle";
}

TEST_F(TextDrawing, LaidOutSizeIsTheSizeOfTheWrappedLines) {
  Text* text = AddText("one two three four five six seven eight nine ten", 20);
  text->Object()->Rect().SetSizeDelta({1000, 40});
  const Vector2 line = text->LaidOutSize();
  float one = text->PreferredHeight();
  EXPECT_EQ(one, line.y);
  EXPECT_GT(one, 15) << "one line of size 20";
  EXPECT_LT(one, 40);
  EXPECT_GT(line.x, 200) << "the width of the words";
  EXPECT_LT(line.x, 900) << "not the rectangle's";
  text->Object()->Rect().SetSizeDelta({120, 40});
  size_t lines = text->GetLines().size();
  ASSERT_GE(lines, 3u);
  const Vector2 wrappedSize = text->LaidOutSize();
  float wrapped = text->PreferredHeight();
  EXPECT_NEAR(wrapped, one * lines, one * 0.25f) << "as tall as its lines, whatever the rectangle's own height";
  EXPECT_LE(wrappedSize.x, 120) << "as wide as its widest line";
  text->Object()->Rect().SetLocalScale(2);
  EXPECT_NEAR(text->PreferredHeight(), wrapped, wrapped * 0.1f) << "in layout units, not pixels";
  EXPECT_EQ(text->LaidOutSize(1), wrappedSize) << "at one pixel a unit, whatever the world scale";
  text->SetText("");
  EXPECT_EQ(text->PreferredHeight(), 0);
  EXPECT_EQ(text->LaidOutSize(1), Vector2(0, 0));
}

TEST_F(TextDrawing, LinesCountCodePointsOfTheTagFreeText) {
  // Japanese breaks between characters; indices count characters, not bytes, and skip tags.
  Text* text = AddText("<b>吾輩は</b>猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。", 20);
  text->Object()->Rect().SetSizeDelta({100, 200});
  std::vector<TextLineInfo> lines = text->GetLines();
  ASSERT_GE(lines.size(), 4u);
  std::string plain = text->PlainText();
  long count = g_utf8_strlen(plain.c_str(), -1);
  for (size_t i = 1; i < lines.size(); ++i) {
    EXPECT_GT(lines[i].startCharIdx, lines[i - 1].startCharIdx);
    EXPECT_LT(lines[i].startCharIdx, count);
    EXPECT_LE(lines[i].startCharIdx - lines[i - 1].startCharIdx, 5) << "at most 5 characters of 20 in 100";
  }
  text->SetText("上\n下");
  lines = text->GetLines();
  ASSERT_EQ(lines.size(), 2u);
  // 上 is character 0 and the line break character 1, so the second line starts at 2; counted in
  // bytes it would be 4.
  EXPECT_EQ(lines[1].startCharIdx, 2);
  EXPECT_EQ(CharAt(text->PlainText(), lines[1].startCharIdx), "下");
}

TEST_F(TextDrawing, LineSpacingAndWrappingShapeTheBlock) {
  Text* text = AddText("first line\nsecond line", 20);
  text->SetAlignment(TextAnchor::UpperLeft);
  renderer->Render();
  int tight = 0;
  // Walks up from the bottom row and stops at the first one with ink, the lowest row drawn. Since
  // 0 stands for "not found yet", the text has to reach below row 0.
  for (int y = 199; y >= 0 && !tight; --y)
    if (Ink(0, y, 200, y + 1)) tight = y;
  text->SetLineSpacing(2);
  renderer->Render();
  int loose = 0;
  for (int y = 199; y >= 0 && !loose; --y)
    if (Ink(0, y, 200, y + 1)) loose = y;
  EXPECT_GT(loose, tight + 15) << "double spacing moves the second line down";

  text = AddText("a fairly long sentence that cannot fit on one line", 20);
  text->SetWrap(false);
  renderer->Render();
  // A line of size 20 at the top ends above row 40, so ink from there down would be a second line.
  EXPECT_EQ(Ink(0, 40, 200, 200), 0) << "without wrapping everything stays on one line";
}

TEST_F(TextDrawing, UnwrappedLinesAreAlignedEachOnItsOwn) {
  Text* text = AddText("i\nwide wide wide", 20);
  text->SetWrap(false);
  text->SetAlignment(TextAnchor::UpperCenter);
  renderer->Render();
  // The first line, a single narrow letter, sits in the middle of the frame, not at the left edge
  // of the wider second line.
  int minX = 200, maxX = -1;
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 200; ++x)
      if (Ink(x, y, x + 1, y + 1)) minX = std::min(minX, x), maxX = std::max(maxX, x);
  ASSERT_GE(maxX, 0) << "the first line draws";
  EXPECT_NEAR((minX + maxX) / 2.0, 100, 3);
}

// A word far longer than its box would take Pango time growing with the square of its length: it
// is broken anywhere instead, with a warning, and its lines count the characters as written.
TEST_F(TextDrawing, AWordLongerThanTheBoxIsBrokenAnywhereAndItsLinesCountItsCharacters) {
  LogCapture log;
  Text* text = AddText(std::string(1000, 'm'), 24);
  renderer->Render();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Label: a word longer than 200 characters is broken anywhere"))
      << log.Dump();
  EXPECT_GT(InkAll(), 0);
  std::vector<TextLineInfo> lines = text->GetLines();
  ASSERT_GT(lines.size(), 3u);
  // Every full line holds the same number of the same letter.
  const int perLine = lines[1].startCharIdx;
  ASSERT_GT(perLine, 0);
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i].startCharIdx, static_cast<int>(i) * perLine) << i;
  EXPECT_LT(lines.back().startCharIdx, 1000);

  // Words of ordinary length wrap as before, without a warning.
  log.Clear();
  // 150 letters stay under the limit of 200 although the word is far wider than the label, so
  // width alone does not bring the warning.
  AddText(std::string(150, 'm') + " end", 24);
  renderer->Render();
  EXPECT_FALSE(log.Contains(LogLevel::Warning, "broken anywhere")) << log.Dump();
}
