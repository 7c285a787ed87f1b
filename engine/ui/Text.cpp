#include "engine/ui/Text.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
Text::LayoutService& Service() {
  static Text::LayoutService service;
  return service;
}

std::string Unquote(const std::string& v) {
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return v.substr(1, v.size() - 2);
  return v;
}

bool IsSizeValue(const std::string& v) {
  if (v.empty() || v.size() > 12 || v.front() == '.' || v.back() == '.') return false;
  bool dot = false, nonZero = false;
  for (char c : v) {
    if (c == '.') {
      if (dot) return false;
      dot = true;
    } else if (c < '0' || c > '9') {
      return false;
    } else if (c != '0') {
      nonZero = true;
    }
  }
  return nonZero && std::strtod(v.c_str(), nullptr) < 10000;
}

bool IsColorValue(const std::string& v) {
  if (v.size() < 4 || v[0] != '#') return false;
  for (size_t i = 1; i < v.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(v[i]))) return false;
  size_t n = v.size() - 1;
  return n == 3 || n == 6 || n == 8;
}

// Exactly the tags the renderer draws as styles; anything else is shown as written.
bool IsTagAt(const std::string& s, size_t i, size_t& end) {
  size_t close = s.find('>', i);
  if (close == std::string::npos) return false;
  std::string tag = s.substr(i, close - i + 1);
  bool known = tag == "<b>" || tag == "</b>" || tag == "<i>" || tag == "</i>" || tag == "</size>" || tag == "</color>" ||
               (tag.rfind("<size=", 0) == 0 && IsSizeValue(Unquote(tag.substr(6, tag.size() - 7)))) ||
               (tag.rfind("<color=", 0) == 0 && IsColorValue(Unquote(tag.substr(7, tag.size() - 8))));
  if (known) end = close + 1;
  return known;
}
}  // namespace

void Text::SetText(const std::string& value) {
  if (text == value) return;
  text = value;
  World::MarkChanged();
}
void Text::SetFontSize(float value) { fontSize = value; World::MarkChanged(); }
void Text::SetAlignment(TextAnchor value) { alignment = value; World::MarkChanged(); }
void Text::SetWrap(bool value) { wrap = value; World::MarkChanged(); }
void Text::SetBold(bool value) { bold = value; World::MarkChanged(); }
void Text::SetLineSpacing(float value) { lineSpacing = value; World::MarkChanged(); }
void Text::SetRichText(bool value) { richText = value; World::MarkChanged(); }

void Text::SetLayoutService(LayoutService service) { Service() = std::move(service); }

std::string Text::StripTags(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size();) {
    size_t end;
    if (s[i] == '<' && IsTagAt(s, i, end)) {
      i = end;
      continue;
    }
    out += s[i++];
  }
  return out;
}

std::string Text::PlainText() const { return richText ? StripTags(text) : text; }

std::vector<TextLineInfo> Text::GetLines() const {
  if (Service()) return Service()(*this);
  std::vector<TextLineInfo> lines{{0}};
  std::string plain = PlainText();
  int chars = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    unsigned char ch = static_cast<unsigned char>(plain[i]);
    if ((ch & 0xC0) == 0x80) continue;  // continuation byte
    ++chars;
    if (ch == '\n') lines.push_back({chars});
  }
  return lines;
}

void Text::Configure(const Properties& values) {
  Graphic::Configure(values);
  text = values.GetString("text", text);
  fontSize = values.GetFloat("size", fontSize);
  wrap = values.GetBool("wrap", wrap);
  bold = values.GetBool("bold", bold);
  lineSpacing = values.GetFloat("line-spacing", lineSpacing);
  richText = values.GetBool("rich", richText);
  static const std::pair<const char*, TextAnchor> anchors[] = {
      {"upper-left", TextAnchor::UpperLeft},     {"upper-center", TextAnchor::UpperCenter},
      {"upper-right", TextAnchor::UpperRight},   {"middle-left", TextAnchor::MiddleLeft},
      {"middle-center", TextAnchor::MiddleCenter}, {"middle-right", TextAnchor::MiddleRight},
      {"lower-left", TextAnchor::LowerLeft},     {"lower-center", TextAnchor::LowerCenter},
      {"lower-right", TextAnchor::LowerRight},   {"center", TextAnchor::MiddleCenter}};
  std::string a = values.GetString("align", "");
  for (const auto& [name, anchor] : anchors)
    if (a == name) alignment = anchor;
}

std::unique_ptr<Component> Text::Clone() const {
  auto c = std::make_unique<Text>();
  c->color = color;
  c->raycastTarget = raycastTarget;
  c->text = text;
  c->fontSize = fontSize;
  c->alignment = alignment;
  c->wrap = wrap;
  c->bold = bold;
  c->lineSpacing = lineSpacing;
  c->richText = richText;
  return c;
}

KARV_REGISTER_COMPONENT(Text);

}  // namespace Engine
