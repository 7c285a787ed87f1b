/*
 * Draws one interface picture into the renderer's Cairo context, either as a plain coloured
 * rectangle or as a sprite rasterised for its size in device pixels. DrawImage settles the
 * rectangle, drops what cannot show, clips to the fill, lets a material narrow the clip, change
 * the alpha or hand back a mask, and then paints. Sprite supplies the bitmap through the
 * renderer's cache, tinted when needed. Clips are laid down while user space is the picture's
 * local space, so they must come before the switch to bitmap space.
 */
#include "engine/render/RendererImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/render/CairoHelpers.h"
#include "engine/render/RasterStore.h"
#include "engine/render/SvgLibrary.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace Engine {

using namespace RenderDetail;

namespace {

// Multiplies the colour channels of a premultiplied ARGB32 copy of `src` by `tint`.
cairo_surface_t* Tinted(cairo_surface_t* src, Color tint) {
  int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  // Cairo reports a failed creation through an error surface, which still has to be released. The
  // null makes Sprite fall back to the untinted picture.
  if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(out);
    return nullptr;
  }
  cairo_surface_flush(src);
  const unsigned char* in = cairo_image_surface_get_data(src);
  unsigned char* dst = cairo_image_surface_get_data(out);
  int inStride = cairo_image_surface_get_stride(src), outStride = cairo_image_surface_get_stride(out);
  // Factors run from 0 to 256, not 255, so that the shift by 8 leaves a full channel exact: 255 *
  // 256 >> 8 is 255, while a tint of 0.5 gives 200 * 128 >> 8 = 100.
  auto factor = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 256)); };
  std::uint32_t fr = factor(tint.r), fg = factor(tint.g), fb = factor(tint.b);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<const std::uint32_t*>(in + y * inStride);
    auto* orow = reinterpret_cast<std::uint32_t*>(dst + y * outStride);
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = row[x];
      std::uint32_t r = (((p >> 16) & 0xff) * fr) >> 8, g = (((p >> 8) & 0xff) * fg) >> 8, b = ((p & 0xff) * fb) >> 8;
      // Alpha is copied as it is. No factor exceeds 256, so no channel can grow past its alpha and
      // the pixel stays validly premultiplied; the tint's own alpha is applied when DrawImage
      // paints.
      orow[x] = (p & 0xff000000u) | (r << 16) | (g << 8) | b;
    }
  }
  // Cairo has to be told that its pixels were written directly, or it may go on using what it knew
  // of them before.
  cairo_surface_mark_dirty(out);
  return out;
}

// Clips to the share of `dst` that a fill shows; false when nothing shows.
bool ClipFill(cairo_t* cr, const Image& image, Rect dst) {
  Image::FillMethod method = image.GetFillMethod();
  float amount = image.FillAmount();
  if (method == Image::FillMethod::None) return true;
  if (amount <= 0) return false;
  if (amount >= 1) return true;
  // The linear methods read the origin as a flag, 1 meaning the right or top end; the radial one
  // below reads the same value as degrees.
  bool fromEnd = std::lround(image.FillOriginDegrees()) == 1;
  switch (method) {
    case Image::FillMethod::Horizontal: {
      // With a width of 200 and an amount of 0.25, the clip is 50 wide, starting at XMax - 50 when
      // filling from the end.
      double w = dst.width * amount;
      cairo_rectangle(cr, fromEnd ? dst.XMax() - w : dst.x, dst.y, w, dst.height);
      break;
    }
    case Image::FillMethod::Vertical: {
      double h = dst.height * amount;
      cairo_rectangle(cr, dst.x, fromEnd ? dst.YMax() - h : dst.y, dst.width, h);
      break;
    }
    default: {
      Vector2 c = dst.Center();
      // The whole diagonal is twice the distance from the centre to a corner, so the straight
      // edges between steps stay outside the rectangle and never cut into it.
      double radius = std::hypot(dst.width, dst.height);
      double start = image.FillOriginDegrees() * PI / 180;
      double sweep = amount * 2 * PI * (image.FillClockwise() ? 1 : -1);
      // One step for at most two degrees: an amount of 0.25 sweeps 90 degrees in about 45 steps.
      int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / (PI / 90))));
      cairo_move_to(cr, c.x, c.y);
      // Angles run clockwise from the top; in y-up local space that is (sin, cos).
      for (int i = 0; i <= steps; ++i) {
        double a = start + sweep * i / steps;
        cairo_line_to(cr, c.x + radius * std::sin(a), c.y + radius * std::cos(a));
      }
      cairo_close_path(cr);
    }
  }
  // The clip intersects with what was there already and lasts until the caller's cairo_restore.
  cairo_clip(cr);
  return true;
}

// The material interface on a Cairo context whose user space is the picture's local space.
class CairoMaterialCanvas final : public MaterialCanvas {
 public:
  explicit CairoMaterialCanvas(cairo_t* cr) : cr(cr) {}
  void ClipRect(double x, double y, double width, double height) override {
    cairo_rectangle(cr, x, y, width, height);
    cairo_clip(cr);
  }
  void MoveTo(double x, double y) override { cairo_move_to(cr, x, y); }
  void LineTo(double x, double y) override { cairo_line_to(cr, x, y); }
  void ClipOutline() override {
    cairo_close_path(cr);
    cairo_clip(cr);
  }

 private:
  // Borrowed from the renderer; the canvas lives only as long as one DrawImage call.
  cairo_t* cr;
};

// A material's mask as a Cairo pattern of alpha (a new one), or nullptr for none.
cairo_pattern_t* MaskPattern(const AlphaMask& mask) {
  if (!mask) return nullptr;
  cairo_pattern_t* pattern = mask.shape == AlphaMask::Shape::Linear
                                 ? cairo_pattern_create_linear(mask.x0, mask.y0, mask.x1, mask.y1)
                                 : cairo_pattern_create_radial(mask.x0, mask.y0, mask.r0, mask.x1, mask.y1, mask.r1);
  // Only alpha matters to cairo_mask, so the stops' colour is left black.
  for (const AlphaMask::Stop& stop : mask.stops)
    cairo_pattern_add_color_stop_rgba(pattern, stop.offset, 0, 0, 0, stop.alpha);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  const AlphaMask::Map& m = mask.toGradient;
  cairo_matrix_t toGradient;
  // A pattern's matrix maps user space to pattern space, the same direction as toGradient, so it
  // goes in without being inverted.
  cairo_matrix_init(&toGradient, m.xx, m.yx, m.xy, m.yy, m.dx, m.dy);
  cairo_pattern_set_matrix(pattern, &toGradient);
  return pattern;
}

}  // namespace

// Looks for the tinted copy, then the plain raster, then makes what is lacking. Null means that
// the sprite could not be rasterised, and DrawImage then paints nothing.
cairo_surface_t* Renderer::Impl::Sprite(const std::string& sprite, int pw, int ph, Color tint) {
  // A sprite "icon" at 64 by 32 pixels gets the key "icon@64x32"; each size is a raster of its
  // own.
  std::string key = sprite + '@' + std::to_string(pw) + 'x' + std::to_string(ph);
  bool white = IsWhite(tint);
  std::string tintedKey = white ? key : key + '*' + HexKey(tint);
  cairo_surface_t* base = cache.Get(key);  // also marks the picture as used in this frame
  if (!white)
    if (cairo_surface_t* hit = cache.Get(tintedKey)) return hit;
  if (!base) {
    // Kept from an earlier run, or rasterised now (and offered for keeping).
    const std::string kept = SvgLibrary::Instance().KeptKey(sprite, pw, ph);
    cairo_surface_t* raster = kept.empty() ? nullptr : RasterStore::Shared().Find(kept);
    const bool made = raster == nullptr;
    if (made) raster = SvgLibrary::Instance().Rasterise(sprite, pw, ph);
    if (!raster) return nullptr;
    base = cache.Put(key, raster);
    // Only a fresh raster is offered, since one found in the store is there already; an empty kept
    // key rules out both the lookup and the offer.
    if (made && !kept.empty()) Offer(key, kept, base);
  }
  if (white) return base;
  cairo_surface_t* tinted = Tinted(base, tint);
  return tinted ? cache.Put(tintedKey, tinted) : base;
}

void Renderer::Impl::DrawImage(SceneObject& object, const Image& image) {
  Rect dst = object.Rect().GetRect();
  // Written as negated comparisons so that a NaN size is refused too.
  if (!(dst.width > 0) || !(dst.height > 0)) return;
  Color color = image.GetColor() * TintOf(image);
  double alpha = color.a * CanvasGroup::EffectiveAlpha(&object);
  if (alpha <= 0) return;
  const std::string& sprite = image.Sprite();
  if (!sprite.empty()) {
    Rect bounds;
    if (!SvgLibrary::Instance().Bounds(sprite, bounds)) return;
    if (image.PreserveAspect() && bounds.width > 0 && bounds.height > 0) {
      // The smaller ratio fits both sides: a 100 by 50 sprite in a 200 by 200 rectangle scales by
      // 2 to 200 by 100, centred with 50 units free above and below.
      double scale = std::min(dst.width / bounds.width, dst.height / bounds.height);
      float w = static_cast<float>(bounds.width * scale), h = static_cast<float>(bounds.height * scale);
      dst = Rect(dst.x + (dst.width - w) / 2, dst.y + (dst.height - h) / 2, w, h);
    }
  }
  Matrix2D toDevice = ToDevice(object.Rect().WorldMatrix(), height);
  if (!Drawable(toDevice)) return;
  int pw = 0, ph = 0;
  if (!RasterSize(toDevice, dst, pw, ph)) return;
  // Nothing to do for pictures entirely off the frame.
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  // Under rotation any corner may be the outermost, so all four are mapped.
  for (Vector2 p :
       {dst.Min(), Vector2(dst.XMax(), dst.y), Vector2(dst.x, dst.YMax()), Vector2(dst.XMax(), dst.YMax())}) {
    Vector2 d = toDevice.Apply(p);
    minX = std::min(minX, d.x), maxX = std::max(maxX, d.x), minY = std::min(minY, d.y), maxY = std::max(maxY, d.y);
  }
  if (maxX <= 0 || maxY <= 0 || minX >= width || minY >= height) return;

  // From here on each way out must restore the context, or this picture's clip would cut the
  // following ones.
  cairo_save(cr);
  cairo_matrix_t m = ToCairo(toDevice);
  cairo_set_matrix(cr, &m);
  MaterialCoverage coverage = ClipFill(cr, image, dst) ? MaterialCoverage::Full : MaterialCoverage::None;
  CairoMaterialCanvas canvas(cr);
  MaterialPass pass{canvas, image, dst, alpha, {}};
  if (coverage == MaterialCoverage::Full)
    if (const MaterialFunction* material = materials.Find(image.Material())) coverage = (*material)(pass);
  // A mask counts only with Partial; Partial without one draws through whatever the material clipped.
  cairo_pattern_t* mask = nullptr;
  // The mask's alphas are final, so pass.alpha is not multiplied into them; it only decides
  // whether anything is drawn.
  if (pass.mask) {
    if (coverage == MaterialCoverage::Partial && pass.alpha > 0) mask = MaskPattern(pass.mask);
    else if (coverage == MaterialCoverage::Partial) coverage = MaterialCoverage::None;
  }
  alpha = pass.alpha;
  // Tested again because the material may have changed the alpha. No pattern can leak here: one is
  // made only for Partial with a positive alpha.
  if (coverage == MaterialCoverage::None || !(alpha > 0)) {
    cairo_restore(cr);
    return;
  }

  if (sprite.empty()) {
    cairo_rectangle(cr, dst.x, dst.y, dst.width, dst.height);
    if (mask) {
      // cairo_mask paints the whole clip area, so the rectangle has to become part of the clip
      // first.
      cairo_clip(cr);
      cairo_set_source_rgb(cr, color.r, color.g, color.b);
      cairo_mask(cr, mask);
    } else {
      cairo_set_source_rgba(cr, color.r, color.g, color.b, alpha);
      cairo_fill(cr);
    }
  } else {
    if (cairo_surface_t* picture = Sprite(sprite, pw, ph, color)) {
      double kx = dst.width / pw, ky = dst.height / ph;
      // Tests whether one picture pixel spans one device pixel within 1%: with toDevice.a = 2 and
      // 100 units over 200 pixels, kx is 0.5 and the product 1. A masked picture never snaps, as
      // its mask follows local space.
      bool snap = !mask && AxisAligned(toDevice) && std::fabs(toDevice.a * kx - 1) < 0.01 &&
                  std::fabs(-toDevice.d * ky - 1) < 0.01;
      if (snap) {
        // One picture pixel per frame pixel: put it on whole pixels, which is sharp and fastest.
        Vector2 topLeft = toDevice.Apply(Vector2(dst.x, dst.YMax()));
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, picture, std::round(topLeft.x), std::round(topLeft.y));
      } else {
        // The bitmap's rows run downwards while local y runs up, so its origin goes to the top
        // left corner and y is flipped.
        cairo_translate(cr, dst.x, dst.YMax());
        cairo_scale(cr, kx, -ky);
        cairo_set_source_surface(cr, picture, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
        if (mask) {
          // The mask is in local units; follow the change of user space.
          cairo_matrix_t pm;
          cairo_pattern_get_matrix(mask, &pm);
          cairo_matrix_t pictureToLocal;
          cairo_matrix_init(&pictureToLocal, kx, 0, 0, -ky, dst.x, dst.YMax());
          // The first operand is applied first: picture pixels go to local space, then on to the
          // gradient.
          cairo_matrix_multiply(&pm, &pictureToLocal, &pm);
          cairo_pattern_set_matrix(mask, &pm);
        }
      }
      if (mask) cairo_mask(cr, mask);
      else cairo_paint_with_alpha(cr, alpha);
    }
  }
  if (mask) cairo_pattern_destroy(mask);
  cairo_restore(cr);
}

}  // namespace Engine
