/*
 * Draws a text object as a picture placed on its rectangle. DrawText works out the scale on the
 * device and looks in the renderer's cache; on a miss, TextPicture takes the picture from
 * RasterStore or lays the text out with Pango and paints it. Each picture carries a TextPlace,
 * from which DrawText aligns it without needing the layout again.
 */
#include "engine/render/RendererImpl.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/CairoHelpers.h"
#include "engine/render/RasterStore.h"
#include "engine/render/TextLayouts.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace Engine {

using namespace RenderDetail;

namespace {

// Where a text's picture goes, in layout pixels from the layout's origin; kept on the picture.
struct TextPlace {
  int x0 = 0, y0 = 0;  // the picture's top-left
  int logicalX = 0, logicalY = 0, logicalWidth = 0, logicalHeight = 0;
  bool widthSet = false;  // wrapped to the rectangle's width (aligned by Pango, not here)

  // FromNumbers reads these by position, so the two must change together.
  std::vector<std::int32_t> Numbers() const {
    return {x0, y0, logicalX, logicalY, logicalWidth, logicalHeight, widthSet ? 1 : 0};
  }
  bool FromNumbers(const std::vector<std::int32_t>& n) {
    if (n.size() != 7) return false;
    x0 = n[0], y0 = n[1], logicalX = n[2], logicalY = n[3], logicalWidth = n[4], logicalHeight = n[5];
    widthSet = n[6] != 0;
    return true;
  }
  // Whether a picture of that size placed here holds the lines' box with its margin, as drawn.
  bool Holds(int width, int height) const {
    // Sums are made in 64 bits, as stored numbers near the int limits would overflow. Lines from 0
    // to 40 with x0 = -2 and width 44 just fit: -2 + 2 <= 0 and -2 + 44 - 2 >= 40.
    const long long x = x0, y = y0;
    return logicalWidth >= 0 && logicalHeight >= 0 && x + 2 <= logicalX && y + 2 <= logicalY &&
           x + width - 2 >= static_cast<long long>(logicalX) + logicalWidth &&
           y + height - 2 >= static_cast<long long>(logicalY) + logicalHeight;
  }
};

// Cairo tells user data apart by this object's address, not its content.
const cairo_user_data_key_t PLACE_KEY{};

// On success cairo owns the copy and deletes it with the picture; on failure it is freed here and
// the picture remains the caller's.
bool Attach(cairo_surface_t* picture, const TextPlace& place) {
  auto* kept = new TextPlace(place);
  if (cairo_surface_set_user_data(picture, &PLACE_KEY, kept, [](void* p) { delete static_cast<TextPlace*>(p); }) ==
      CAIRO_STATUS_SUCCESS)
    return true;
  delete kept;
  return false;
}

const TextPlace* PlaceOf(cairo_surface_t* picture) {
  return static_cast<const TextPlace*>(cairo_surface_get_user_data(picture, &PLACE_KEY));
}

// The text drawn in `color` (a new surface with its place attached), as kept from an earlier run
// (`made` false) or laid out and drawn now; nullptr when there is nothing to show.
cairo_surface_t* TextPicture(const Text& text, double sx, double sy, Color color, const std::string& key, bool& made) {
  TextPlace place;
  std::vector<std::int32_t> numbers;
  made = false;
  int widest = 0, tallest = 0;
  const bool bounded = TextLayouts::LargestPicture(text, sx, sy, widest, tallest);
  // Without a bound from LargestPicture no stored picture fits, and the text is drawn anew.
  const auto fits = [&](int width, int height, const std::vector<std::int32_t>& stored) {
    TextPlace at;
    return bounded && width <= widest && height <= tallest && at.FromNumbers(stored) && at.Holds(width, height);
  };
  if (cairo_surface_t* kept = RasterStore::Shared().Find(key, fits, &numbers)) {
    if (place.FromNumbers(numbers) && Attach(kept, place)) return kept;
    cairo_surface_destroy(kept);
  }
  made = true;
  PangoLayout* layout = TextLayouts::Instance().Layout(text, sx, sy);
  if (!layout) return nullptr;
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  // Ink can reach outside the logical box, so the picture covers both and 2 pixels more. Ink from
  // -1 to 42 and a logical box from 0 to 40 give x0 = -3, x1 = 44 and w = 47.
  place.x0 = std::min(ink.x, logical.x) - 2;
  place.y0 = std::min(ink.y, logical.y) - 2;
  const int x1 = std::max(ink.x + ink.width, logical.x + logical.width) + 2;
  const int y1 = std::max(ink.y + ink.height, logical.y + logical.height) + 2;
  const int w = x1 - place.x0, h = y1 - place.y0;
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return nullptr;
  place.logicalX = logical.x, place.logicalY = logical.y;
  place.logicalWidth = logical.width, place.logicalHeight = logical.height;
  place.widthSet = pango_layout_get_width(layout) >= 0;

  cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS || !Attach(picture, place)) {
    cairo_surface_destroy(picture);
    return nullptr;
  }
  cairo_t* tc = cairo_create(picture);
  cairo_translate(tc, -place.x0, -place.y0);
  // Only RGB goes into the picture; DrawText applies the opacity when painting.
  cairo_set_source_rgb(tc, color.r, color.g, color.b);
  pango_cairo_show_layout(tc, layout);
  cairo_destroy(tc);
  cairo_surface_flush(picture);
  return picture;
}

}  // namespace

void Renderer::Impl::DrawText(SceneObject& object, const Text& text) {
  if (text.GetText().empty()) return;
  Color color = text.GetColor() * TintOf(text);
  double alpha = color.a * CanvasGroup::EffectiveAlpha(&object);
  if (alpha <= 0) return;
  Matrix2D toDevice = ToDevice(object.Rect().WorldMatrix(), height);
  if (!Drawable(toDevice)) return;
  // Lengths of the transformed unit axes, so rotation does not change the layout's size: (a, b) =
  // (0, 2) gives sx = 2.
  double sx = std::hypot(toDevice.a, toDevice.b), sy = std::hypot(toDevice.c, toDevice.d);
  if (sx < 1e-4 || sy < 1e-4) return;
  const std::string layoutKey = TextLayouts::Key(text, sx, sy);
  if (layoutKey.empty()) return;

  // The colour is in the key because the pixels are already coloured; a CanvasGroup's fade is left
  // out and changes only the final alpha.
  std::string surfaceKey = "text\x1f" + layoutKey + '\x1f' + HexKey(color);
  cairo_surface_t* picture = cache.Get(surfaceKey);
  if (!picture) {
    bool made = false;
    picture = TextPicture(text, sx, sy, color, surfaceKey, made);
    if (!picture) return;
    picture = cache.Put(surfaceKey, picture);
    if (made && RasterStore::Shared().Keeps())
      Offer(surfaceKey, surfaceKey, picture, PlaceOf(picture)->Numbers(), TextLayouts::Instance().FontFiles());
  }
  const TextPlace* place = PlaceOf(picture);
  if (!place) return;

  Rect r = object.Rect().GetRect();
  double frameW = r.width * sx, frameH = r.height * sy;
  int column = static_cast<int>(text.Alignment()) % 3, row = static_cast<int>(text.Alignment()) / 3;
  double xoff = place->widthSet ? 0 : (frameW - place->logicalWidth) * column / 2.0 - place->logicalX;
  double yoff = (frameH - place->logicalHeight) * row / 2.0 - place->logicalY;
  const int x0 = place->x0, y0 = place->y0;

  cairo_save(cr);
  // The picture is already at device size; whole-pixel positions keep it from being resampled and
  // blurred.
  if (AxisAligned(toDevice)) {
    Vector2 topLeft = toDevice.Apply(Vector2(r.x, r.YMax()));
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, picture, std::round(topLeft.x + xoff + x0), std::round(topLeft.y + yoff + y0));
  } else {
    cairo_matrix_t m = ToCairo(toDevice);
    cairo_set_matrix(cr, &m);
    cairo_translate(cr, r.x, r.YMax());
    // Undoes the layout's scale, so that a picture pixel is one device pixel long on each axis,
    // and flips y, which runs up in the rectangle but down in the picture.
    cairo_scale(cr, 1 / sx, -1 / sy);
    cairo_set_source_surface(cr, picture, xoff + x0, yoff + y0);
    // Set after the source, as the filter belongs to the pattern that call creates.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  }
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

}  // namespace Engine
