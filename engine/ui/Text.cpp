/*
 * Keeps a text's settings and answers questions about its layout. Line breaking and measuring go
 * to installed services when present; otherwise simple estimates are made from the text with its
 * tags removed. Setters mark the world changed, and SetText alone skips this when the value is the
 * same.
 */
#include "engine/ui/Text.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RichTextTags.h"

namespace Engine {

namespace {
Text::LayoutService& Service() {
  static Text::LayoutService service;
  return service;
}
Text::MeasureService& Measure() {
  static Text::MeasureService service;
  return service;
}

}  // namespace

void Text::SetText(const std::string& value) {
  if (text == value) return;
  text = value;
  World::MarkChanged();
}
void Text::SetFontSize(float value) {
  fontSize = value;
  World::MarkChanged();
}
void Text::SetAlignment(TextAnchor value) {
  alignment = value;
  World::MarkChanged();
}
void Text::SetWrap(bool value) {
  wrap = value;
  World::MarkChanged();
}
void Text::SetBold(bool value) {
  bold = value;
  World::MarkChanged();
}
void Text::SetLineSpacing(float value) {
  lineSpacing = value;
  World::MarkChanged();
}
void Text::SetRichText(bool value) {
  richText = value;
  World::MarkChanged();
}

void Text::SetLayoutService(LayoutService service) { Service() = std::move(service); }
void Text::SetMeasureService(MeasureService service) { Measure() = std::move(service); }

Vector2 Text::LaidOutSize(float pixelsPerUnit) const {
  if (Measure()) return Measure()(*this, pixelsPerUnit);
  // GetLines() reports one line even for an empty text, so without this check the estimate would
  // have a height. Otherwise three lines at size 32 and spacing 1 give 96; pixelsPerUnit plays no
  // part in the estimate.
  if (text.empty()) return {0, 0};
  const float width = Object() ? Object()->Rect().GetRect().width : 0;
  return {width, static_cast<float>(GetLines().size()) * fontSize * lineSpacing};
}

// Skips recognised tags whole and copies other bytes one at a time. A '<' that starts no tag
// therefore stays, and a tag right after it is still found: "<<b>x" becomes "<x".
std::string Text::StripTags(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    RichTag tag;
    if (ParseRichTag(s, i, tag)) {
      i += tag.length;
      continue;
    }
    out += s[i++];
  }
  return out;
}

std::string Text::PlainText() const { return richText ? StripTags(text) : text; }

std::vector<TextLineInfo> Text::GetLines() const {
  if (Service()) return Service()(*this);
  // The first line exists from the start, so an empty text has one line, and a trailing newline
  // adds an empty last one.
  std::vector<TextLineInfo> lines{{0}};
  std::string plain = PlainText();
  int chars = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    unsigned char ch = static_cast<unsigned char>(plain[i]);
    // UTF-8 continuation bytes have 10 as their top bits; skipping them counts each code point
    // once.
    if ((ch & 0xC0) == 0x80) continue;  // continuation byte
    ++chars;
    // The newline is already counted, so the index is that of the character after it: "é\nb" gives
    // lines starting at 0 and 2.
    if (ch == '\n') lines.push_back({chars});
  }
  return lines;
}

// Two names stand for MiddleCenter, "middle-center" and the shorter "center", so names and anchors
// do not pair one to one.
const std::vector<std::pair<const char*, TextAnchor>>& TextAnchorNames() {
  static const std::vector<std::pair<const char*, TextAnchor>> names = {
      {"upper-left", TextAnchor::UpperLeft},       {"upper-center", TextAnchor::UpperCenter},
      {"upper-right", TextAnchor::UpperRight},     {"middle-left", TextAnchor::MiddleLeft},
      {"middle-center", TextAnchor::MiddleCenter}, {"middle-right", TextAnchor::MiddleRight},
      {"lower-left", TextAnchor::LowerLeft},       {"lower-center", TextAnchor::LowerCenter},
      {"lower-right", TextAnchor::LowerRight},     {"center", TextAnchor::MiddleCenter}};
  return names;
}

void Text::DescribeFields(Fields& f) {
  Graphic::DescribeFields(f);
  f.Add("text", text)
      .Add("size", fontSize)
      .Enum("align", alignment, TextAnchorNames())
      .Add("wrap", wrap)
      .Add("bold", bold)
      .Add("line-spacing", lineSpacing)
      .Add("rich", richText);
}

ENGINE_REGISTER_COMPONENT(Text);

}  // namespace Engine
