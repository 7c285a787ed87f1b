// Texts in the browser: the rich-text tags become the same markup the desktop lays out (RichText),
// which library.js lays out with the canvas's text measurement and the Japanese line-breaking rules.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/RichText.h"
#include "engine/render/SpriteBoundsCache.h"
#include "engine/render/web/WebCanvas.h"

namespace Engine::WebCanvas {

// Text measurement centres on LayOut, which turns a Text and a pixel scale into a layout handle
// with its size in pixels and its line count. TextLines and TextSize both go through it: the first
// asks for line starts by that handle, the second divides the scale back out. SpriteBounds and
// RequestDraw stand apart and forward to a bounds cache and the frame loop.
bool SpriteBounds(const std::string& sprite, Rect& bounds) {
  static SpriteBoundsCache measured;
  measured.Use(SPRITE_BOUNDS_FILE);
  return measured.Find(sprite, bounds);
}

void RequestDraw() { FrameLoop::RequestDraw(); }

bool LayOut(const Text& text, double scaleX, double scaleY, TextLayout& layout) {
  // Written as negated comparisons so that a NaN scale is refused along with zero and negative
  // ones.
  if (text.GetText().empty() || !(scaleX > 0) || !(scaleY > 0)) return false;
  const double fontPx = std::min(text.FontSize() * scaleY, 4000.0);
  if (!(fontPx > 0.05)) return false;
  const Rect r = text.Object() ? text.Object()->Rect().GetRect() : Rect();
  const double widthPx = std::min(static_cast<double>(r.width) * scaleX, 1e5);
  // A rectangle narrower than one pixel is laid out unwrapped, with -1 passed as the width.
  layout.wrapped = text.Wrap() && widthPx >= 1;
  const RichTextMarkup markup = RichText::ToMarkup(text.GetText(), text.RichText(), scaleY);
  double out[4] = {0, 0, 0, 0};
  layout.handle = web_text_layout(markup.markup.c_str(), fontPx, layout.wrapped ? widthPx : -1,
                                  static_cast<int>(text.Alignment()) % 3, text.Bold() ? 1 : 0, text.LineSpacing(), out);
  layout.width = out[0];
  layout.height = out[1];
  layout.lines = static_cast<int>(out[3]);
  return layout.handle >= 0;
}

namespace {
void WorldScaleOf(const Text& text, double& sx, double& sy) {
  sx = sy = 1;
  if (!text.Object()) return;
  Matrix2D m = text.Object()->Rect().WorldMatrix();
  // Axis lengths ignore rotation: a quarter turn with a = 0, b = 1 still gives 1.
  sx = std::hypot(m.a, m.b);
  sy = std::hypot(m.c, m.d);
  if (!(sx > 1e-6) || !(sy > 1e-6)) sx = sy = 1;
}
}  // namespace

std::vector<TextLineInfo> TextLines(const Text& text) {
  double sx = 1, sy = 1;
  WorldScaleOf(text, sx, sy);
  TextLayout layout;
  std::vector<TextLineInfo> lines;
  // Callers get at least one line, starting at 0, even for empty text or a failed layout.
  if (!LayOut(text, sx, sy, layout) || layout.lines <= 0) return {TextLineInfo{0}};
  std::vector<int> starts(layout.lines);
  starts.resize(web_text_line_starts(layout.handle, starts.data(), layout.lines));
  for (int s : starts) lines.push_back({s});
  if (lines.empty()) lines.push_back({0});
  return lines;
}

Vector2 TextSize(const Text& text, float pixelsPerUnit) {
  double sx = pixelsPerUnit, sy = pixelsPerUnit;
  if (!(pixelsPerUnit > 0)) WorldScaleOf(text, sx, sy);
  TextLayout layout;
  if (!LayOut(text, sx, sy, layout)) return {0, 0};
  // Rounding up happens in pixels, before the division: 100.2 px at scale 2 becomes 101 / 2 = 50.5
  // units.
  return {static_cast<float>(std::ceil(layout.width) / sx), static_cast<float>(std::ceil(layout.height) / sy)};
}

}  // namespace Engine::WebCanvas
