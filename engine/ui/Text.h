// A text in a layout rectangle. The text may carry rich-text tags ("<b>", "<i>", "<size=N>",
// "<color=#rrggbb>", "<color=\"#rrggbb\">") which are drawn as styles, never shown literally.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Graphic.h"

namespace Engine {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
// The names scene files give the anchors: "upper-left" ... "lower-right", and "center".
const std::vector<std::pair<const char*, TextAnchor>>& TextAnchorNames();

// One laid-out line: the index (in characters of the text without tags, counting each Unicode code
// point as one) of its first character.
struct TextLineInfo {
  int startCharIdx = 0;
};

class Text : public Graphic {
 public:
  Text() { color = Color(0x2b / 255.0f, 0x25 / 255.0f, 0x21 / 255.0f, 1); }

  const std::string& GetText() const { return text; }
  void SetText(const std::string& value);
  float FontSize() const { return fontSize; }
  void SetFontSize(float value);
  TextAnchor Alignment() const { return alignment; }
  void SetAlignment(TextAnchor value);
  bool Wrap() const { return wrap; }
  void SetWrap(bool value);
  bool Bold() const { return bold; }
  void SetBold(bool value);
  float LineSpacing() const { return lineSpacing; }  // 1 = the font's own
  void SetLineSpacing(float value);
  bool RichText() const { return richText; }
  void SetRichText(bool value);

  // The text as laid out in the current rectangle: one entry per line. Needs a layout service
  // (the renderer installs one); without it, lines break at '\n' only.
  std::vector<TextLineInfo> GetLines() const;
  // The text with its tags removed.
  std::string PlainText() const;
  // The size, in layout units, that the text takes laid out at its rectangle's current width: the
  // width of its widest line and the height of all its lines. Laid out as drawn, at its world scale,
  // or when `pixelsPerUnit` is above 0 at that many pixels per unit (1: as the design is drawn,
  // whatever the screen, which is what a check of the design compares with the text's box). Needs
  // the measuring service (the renderer installs one); without it, the rectangle's width and one
  // font size per line of GetLines().
  Vector2 LaidOutSize(float pixelsPerUnit = 0) const;
  // Its height as drawn: what a scroll view's content must be to show all of it.
  float PreferredHeight() const { return LaidOutSize().y; }

  // The layout service: (text component) -> lines. Installed by the renderer.
  using LayoutService = std::function<std::vector<TextLineInfo>(const Text&)>;
  static void SetLayoutService(LayoutService service);
  // The measuring service: (text component, pixels per unit or 0) -> LaidOutSize. Installed by the
  // renderer.
  using MeasureService = std::function<Vector2(const Text&, float pixelsPerUnit)>;
  static void SetMeasureService(MeasureService service);

  void DescribeFields(Fields& fields) override;

  // Removes rich-text tags: what a reader sees.
  static std::string StripTags(const std::string& text);

 private:
  std::string text;
  float fontSize = 32;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool bold = false;
  float lineSpacing = 1;
  bool richText = true;
};

}  // namespace Engine
