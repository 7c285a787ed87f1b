#include "engine/render/Renderer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/CairoHelpers.h"
#include "engine/render/TextLayouts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace Engine {

using namespace RenderDetail;

void Renderer::DrawText(SceneObject& object, const Text& text) {
  if (text.GetText().empty()) return;
  Color color = text.GetColor() * TintOf(text);
  double alpha = color.a * CanvasGroup::EffectiveAlpha(&object);
  if (alpha <= 0) return;
  Matrix2D toDevice = ToDevice(object.Rect().WorldMatrix(), height);
  if (!Drawable(toDevice)) return;
  double sx = std::hypot(toDevice.a, toDevice.b), sy = std::hypot(toDevice.c, toDevice.d);
  if (sx < 1e-4 || sy < 1e-4) return;
  std::string key;
  PangoLayout* layout = TextLayouts::Instance().Layout(text, sx, sy, &key);
  if (!layout) return;
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  int x0 = std::min(ink.x, logical.x) - 2, y0 = std::min(ink.y, logical.y) - 2;
  int x1 = std::max(ink.x + ink.width, logical.x + logical.width) + 2;
  int y1 = std::max(ink.y + ink.height, logical.y + logical.height) + 2;
  int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return;

  std::string surfaceKey = "text\x1f" + key + '\x1f' + HexKey(color);
  cairo_surface_t* picture = cache.Get(surfaceKey);
  if (!picture) {
    picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(picture);
      return;
    }
    cairo_t* tc = cairo_create(picture);
    cairo_translate(tc, -x0, -y0);
    cairo_set_source_rgb(tc, color.r, color.g, color.b);
    pango_cairo_show_layout(tc, layout);
    cairo_destroy(tc);
    cairo_surface_flush(picture);
    picture = cache.Put(surfaceKey, picture);
  }

  Rect r = object.Rect().GetRect();
  double frameW = r.width * sx, frameH = r.height * sy;
  int column = static_cast<int>(text.Alignment()) % 3, row = static_cast<int>(text.Alignment()) / 3;
  bool widthSet = pango_layout_get_width(layout) >= 0;
  double xoff = widthSet ? 0 : (frameW - logical.width) * column / 2.0 - logical.x;
  double yoff = (frameH - logical.height) * row / 2.0 - logical.y;

  cairo_save(cr);
  if (AxisAligned(toDevice)) {
    Vector2 topLeft = toDevice.Apply(Vector2(r.x, r.YMax()));
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, picture, std::round(topLeft.x + xoff + x0), std::round(topLeft.y + yoff + y0));
  } else {
    cairo_matrix_t m = ToCairo(toDevice);
    cairo_set_matrix(cr, &m);
    cairo_translate(cr, r.x, r.YMax());
    cairo_scale(cr, 1 / sx, -1 / sy);
    cairo_set_source_surface(cr, picture, xoff + x0, yoff + y0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  }
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

}  // namespace Engine
