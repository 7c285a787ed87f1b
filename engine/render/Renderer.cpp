#include "engine/render/Renderer.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/SvgLibrary.h"
#include "engine/render/TextLayouts.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/SpriteInfo.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

// Larger pictures are drawn scaled up from this size rather than allocating without bound (a scale
// animation overshooting, a broken layout).
constexpr int MAX_RASTER_PIXELS = 4096;

// Paint-fade front: wobble amplitude and width of the thin-coat band, in fractions of the diagonal.
constexpr double FADE_WOBBLE = 0.035;
constexpr double FADE_BAND = 0.10;
constexpr double FADE_FRONT_ALPHA = 0.4;
// Radius of the patch revealed around a touch point, relative to the picture's mean side.
constexpr double FADE_POINT_RADIUS = 0.3;

const bool servicesInstalled = (Renderer::InstallServices(), true);

cairo_matrix_t ToCairo(const Matrix2D& m) {
  cairo_matrix_t c;
  cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.e, m.f);
  return c;
}

// Cairo refuses singular or non-finite matrices by breaking the whole context, so an object scaled
// to nothing (the start of a pop-in) or with a broken position must be skipped before it gets there.
bool Drawable(const Matrix2D& m) {
  for (float v : {m.a, m.b, m.c, m.d, m.e, m.f})
    if (!std::isfinite(v)) return false;
  double det = static_cast<double>(m.a) * m.d - static_cast<double>(m.b) * m.c;
  return std::fabs(det) > 1e-12;
}

bool AxisAligned(const Matrix2D& t) { return t.b == 0 && t.c == 0 && t.a > 0 && t.d < 0; }

std::string Hex8(Color c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return buf;
}

bool IsWhite(Color c) { return Hex8(c) == "ffffff"; }

// Multiplies the colour channels of a premultiplied ARGB32 copy of `src` by `tint`.
cairo_surface_t* Tinted(cairo_surface_t* src, Color tint) {
  int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(out);
    return nullptr;
  }
  cairo_surface_flush(src);
  const unsigned char* in = cairo_image_surface_get_data(src);
  unsigned char* dst = cairo_image_surface_get_data(out);
  int inStride = cairo_image_surface_get_stride(src), outStride = cairo_image_surface_get_stride(out);
  auto factor = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 256)); };
  std::uint32_t fr = factor(tint.r), fg = factor(tint.g), fb = factor(tint.b);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<const std::uint32_t*>(in + y * inStride);
    auto* orow = reinterpret_cast<std::uint32_t*>(dst + y * outStride);
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = row[x];
      std::uint32_t r = (((p >> 16) & 0xff) * fr) >> 8, g = (((p >> 8) & 0xff) * fg) >> 8, b = ((p & 0xff) * fb) >> 8;
      orow[x] = (p & 0xff000000u) | (r << 16) | (g << 8) | b;
    }
  }
  cairo_surface_mark_dirty(out);
  return out;
}

// The paint-fade wobble along the front: a few brush strokes of different widths.
double Wobble(double v) {
  constexpr double TAU = 6.283185307179586;
  return FADE_WOBBLE * (0.55 * std::sin(TAU * 2.3 * v + 0.7) + 0.3 * std::sin(TAU * 5.1 * v + 2.1) +
                        0.15 * std::sin(TAU * 11.7 * v + 0.3));
}

enum class Coverage { None, Partial, Full };

// Sets up the clip and mask of a "paint-fade" picture in local space. Answers how much shows; for
// Partial, `mask` receives a pattern (owned by the caller) whose alpha includes `alpha`.
Coverage PaintFade(cairo_t* cr, const Image& image, Rect dst, double& alpha, cairo_pattern_t*& mask) {
  double fadeAlpha = std::clamp(image.GetMaterialFloat("_FadeAlpha", 1), 0.0f, 1.0f);
  alpha *= fadeAlpha;
  if (alpha <= 0) return Coverage::None;
  double w = dst.width, h = dst.height;
  if (image.HasMaterialFloat("_FadePositionX") || image.HasMaterialFloat("_FadePositionY")) {
    double cx = dst.x + image.GetMaterialFloat("_FadePositionX", 0.5f) * w;
    double cy = dst.y + image.GetMaterialFloat("_FadePositionY", 0.5f) * h;
    double radius = FADE_POINT_RADIUS * std::sqrt(w * h);
    mask = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(mask, 0, 0, 0, 0, alpha);
    cairo_pattern_add_color_stop_rgba(mask, 0.5, 0, 0, 0, alpha);
    cairo_pattern_add_color_stop_rgba(mask, 1, 0, 0, 0, 0);
    return Coverage::Partial;
  }
  double f = std::clamp(image.GetMaterialFloat("_FadePosition", 0), 0.0f, 1.0f);
  if (f <= 0) return Coverage::None;
  if (f >= 1) return Coverage::Full;
  double front = -FADE_WOBBLE + f * (1 + 2 * FADE_WOBBLE + FADE_BAND);
  // (s, t): fractions of the picture from its top-left corner; u = (s + t) / 2 runs along the
  // diagonal, v = (s - t) / 2 + 0.5 along the front.
  auto point = [&](double u, double v) {
    double s = u + v - 0.5, t = u - v + 0.5;
    return std::pair<double, double>(dst.x + s * w, dst.YMax() - t * h);
  };
  constexpr int STEPS = 48;
  for (int k = 0; k <= STEPS; ++k) {
    double v = static_cast<double>(k) / STEPS;
    auto [x, y] = point(front + Wobble(v), v);
    if (k == 0) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
  }
  auto [x1, y1] = point(-2, 1);
  auto [x0, y0] = point(-2, 0);
  cairo_line_to(cr, x1, y1);
  cairo_line_to(cr, x0, y0);
  cairo_close_path(cr);
  cairo_clip(cr);
  double u0 = front - FADE_BAND, u1 = front + FADE_WOBBLE;
  mask = cairo_pattern_create_linear(u0, u0, u1, u1);
  cairo_pattern_add_color_stop_rgba(mask, 0, 0, 0, 0, alpha);
  cairo_pattern_add_color_stop_rgba(mask, 1, 0, 0, 0, alpha * FADE_FRONT_ALPHA);
  cairo_pattern_set_extend(mask, CAIRO_EXTEND_PAD);
  cairo_matrix_t toFractions;
  cairo_matrix_init(&toFractions, 1 / w, 0, 0, -1 / h, -dst.x / w, dst.YMax() / h);
  cairo_pattern_set_matrix(mask, &toFractions);
  return Coverage::Partial;
}

// Clips to the share of `dst` that a fill shows; false when nothing shows.
bool ClipFill(cairo_t* cr, const Image& image, Rect dst) {
  Image::FillMethod method = image.GetFillMethod();
  float amount = image.FillAmount();
  if (method == Image::FillMethod::None) return true;
  if (amount <= 0) return false;
  if (amount >= 1) return true;
  bool fromEnd = std::lround(image.FillOriginDegrees()) == 1;
  switch (method) {
    case Image::FillMethod::Horizontal: {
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
      double radius = std::hypot(dst.width, dst.height);
      double start = image.FillOriginDegrees() * PI / 180;
      double sweep = amount * 2 * PI * (image.FillClockwise() ? 1 : -1);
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
  cairo_clip(cr);
  return true;
}

}  // namespace

void Renderer::InstallServices() {
  SpriteInfo::SetProvider([](const std::string& sprite, Rect& bounds) { return SvgLibrary::Instance().Bounds(sprite, bounds); });
  Text::SetLayoutService([](const Text& text) { return TextLayouts::Instance().Lines(text); });
  Text::SetMeasureService([](const Text& text) { return TextLayouts::Instance().PreferredHeight(text); });
}

Renderer::Renderer() {
  (void)servicesInstalled;
  InstallServices();
}

Renderer::~Renderer() {
  if (cr) cairo_destroy(cr);
  if (surface) cairo_surface_destroy(surface);
}

void Renderer::SetBackground(Color color) {
  background = color;
  drawn = false;
}

void Renderer::EnsureSurface() {
  int w = std::max(1, Screen::Width()), h = std::max(1, Screen::Height());
  if (surface && w == width && h == height && cairo_status(cr) == CAIRO_STATUS_SUCCESS) return;
  if (cr && cairo_status(cr) != CAIRO_STATUS_SUCCESS)
    Log::Error(std::string("Drawing failed and starts afresh: ") + cairo_status_to_string(cairo_status(cr)));
  if (cr) cairo_destroy(cr);
  if (surface) cairo_surface_destroy(surface);
  width = w;
  height = h;
  surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    Log::Error("Cannot make a frame of " + std::to_string(w) + " x " + std::to_string(h) + " pixels: " +
               cairo_status_to_string(cairo_surface_status(surface)));
    cairo_surface_destroy(surface);
    width = height = 1;
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  }
  cr = cairo_create(surface);
}

const std::uint8_t* Renderer::Pixels() const { return surface ? cairo_image_surface_get_data(surface) : nullptr; }
int Renderer::Stride() const { return surface ? cairo_image_surface_get_stride(surface) : 0; }

Color Renderer::PixelAt(int x, int y) const {
  if (!surface || x < 0 || y < 0 || x >= width || y >= height) return Color(0, 0, 0, 0);
  std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(Pixels() + y * Stride() + x * 4);
  float a = static_cast<float>(p >> 24);
  if (a == 0) return Color(0, 0, 0, 0);
  return Color(((p >> 16) & 0xff) / a, ((p >> 8) & 0xff) / a, (p & 0xff) / a, a / 255);
}

bool Renderer::RenderIfChanged() {
  if (drawn && drawnVersion == World::ChangeVersion() && drawnWidth == Screen::Width() && drawnHeight == Screen::Height())
    return false;
  Render();
  return true;
}

void Renderer::Render() {
  std::uint64_t version = World::ChangeVersion();
  EnsureSurface();
  cairo_identity_matrix(cr);
  cairo_reset_clip(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, background.r, background.g, background.b, background.a);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

  tints.clear();
  for (const auto& scene : World::Scenes())
    for (const auto& root : scene->Roots()) CollectTints(*root);
  for (const auto& scene : World::Scenes())
    for (const auto& root : scene->Roots()) DrawObject(*root);
  tints.clear();

  cairo_surface_flush(surface);
  drawn = true;
  drawnVersion = version;
  drawnWidth = Screen::Width();
  drawnHeight = Screen::Height();
  ++drawCount;
}

bool Renderer::SavePng(const std::string& path) {
  RenderIfChanged();
  cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  if (status != CAIRO_STATUS_SUCCESS) {
    Log::Error("Could not write the picture " + path + ": " + cairo_status_to_string(status));
    return false;
  }
  return true;
}

void Renderer::CollectTints(SceneObject& object) {
  if (!object.ActiveSelf()) return;
  for (const auto& c : object.Components()) {
    auto* button = dynamic_cast<const Button*>(c.get());
    if (!button || !button->Enabled()) continue;
    if (Graphic* target = button->TargetGraphic()) tints[target] = button->CurrentTint();
  }
  for (const auto& child : object.Children()) CollectTints(*child);
}

Color Renderer::TintOf(const Graphic& graphic) const {
  auto it = tints.find(&graphic);
  return it == tints.end() ? Color(1, 1, 1, 1) : it->second;
}

void Renderer::DrawObject(SceneObject& object) {
  // An object queued for destruction is already gone for the player (as it is for taps).
  if (!object.ActiveSelf() || object.IsDestroyPending()) return;
  bool clipped = false;
  for (const auto& c : object.Components()) {
    auto* mask = dynamic_cast<const RectMask*>(c.get());
    if (!mask || !mask->Enabled()) continue;
    if (!clipped) cairo_save(cr);
    clipped = true;
    cairo_identity_matrix(cr);
    auto corners = object.Rect().WorldCorners();
    bool finite = true;
    for (Vector2 p : corners) finite = finite && std::isfinite(p.x) && std::isfinite(p.y);
    if (!finite) {  // a mask with a broken rectangle shows nothing below it
      cairo_restore(cr);
      return;
    }
    for (int i = 0; i < 4; ++i) {
      double x = corners[i].x, y = height - corners[i].y;
      if (i == 0) cairo_move_to(cr, x, y);
      else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    cairo_clip(cr);
  }
  if (clipped) {
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    if (x2 <= x1 || y2 <= y1) {
      cairo_restore(cr);
      return;
    }
  }
  for (const auto& c : object.Components()) {
    if (!c->Enabled()) continue;
    if (auto* image = dynamic_cast<const Image*>(c.get())) DrawImage(object, *image);
    else if (auto* text = dynamic_cast<const Text*>(c.get())) DrawText(object, *text);
    else if (auto* line = dynamic_cast<const LineRenderer*>(c.get())) DrawLine(object, *line);
  }
  for (const auto& child : object.Children()) DrawObject(*child);
  if (clipped) cairo_restore(cr);
}

cairo_surface_t* Renderer::Sprite(const std::string& sprite, int pw, int ph, Color tint) {
  std::string key = sprite + '@' + std::to_string(pw) + 'x' + std::to_string(ph);
  bool white = IsWhite(tint);
  std::string tintedKey = white ? key : key + '*' + Hex8(tint);
  if (cairo_surface_t* hit = cache.Get(tintedKey)) return hit;
  cairo_surface_t* base = cache.Get(key);
  if (!base) {
    cairo_surface_t* raster = SvgLibrary::Instance().Rasterise(sprite, pw, ph);
    if (!raster) return nullptr;
    base = cache.Put(key, raster);
  }
  if (white) return base;
  cairo_surface_t* tinted = Tinted(base, tint);
  return tinted ? cache.Put(tintedKey, tinted) : base;
}

void Renderer::DrawImage(SceneObject& object, const Image& image) {
  Rect dst = object.Rect().GetRect();
  if (!(dst.width > 0) || !(dst.height > 0)) return;
  Color color = image.GetColor() * TintOf(image);
  double alpha = color.a * CanvasGroup::EffectiveAlpha(&object);
  if (alpha <= 0) return;
  const std::string& sprite = image.Sprite();
  if (!sprite.empty()) {
    Rect bounds;
    if (!SvgLibrary::Instance().Bounds(sprite, bounds)) return;
    if (image.PreserveAspect() && bounds.width > 0 && bounds.height > 0) {
      double scale = std::min(dst.width / bounds.width, dst.height / bounds.height);
      float w = static_cast<float>(bounds.width * scale), h = static_cast<float>(bounds.height * scale);
      dst = Rect(dst.x + (dst.width - w) / 2, dst.y + (dst.height - h) / 2, w, h);
    }
  }
  Matrix2D toDevice = Matrix2D{1, 0, 0, -1, 0, static_cast<float>(height)} * object.Rect().WorldMatrix();
  if (!Drawable(toDevice)) return;
  double sx = std::hypot(toDevice.a, toDevice.b), sy = std::hypot(toDevice.c, toDevice.d);
  double devW = dst.width * sx, devH = dst.height * sy;
  if (!(devW >= 0.5) || !(devH >= 0.5) || !std::isfinite(devW) || !std::isfinite(devH)) return;
  // Nothing to do for pictures entirely off the frame.
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  for (Vector2 p : {dst.Min(), Vector2(dst.XMax(), dst.y), Vector2(dst.x, dst.YMax()), Vector2(dst.XMax(), dst.YMax())}) {
    Vector2 d = toDevice.Apply(p);
    minX = std::min(minX, d.x), maxX = std::max(maxX, d.x), minY = std::min(minY, d.y), maxY = std::max(maxY, d.y);
  }
  if (maxX <= 0 || maxY <= 0 || minX >= width || minY >= height) return;

  cairo_save(cr);
  cairo_matrix_t m = ToCairo(toDevice);
  cairo_set_matrix(cr, &m);
  cairo_pattern_t* mask = nullptr;
  Coverage coverage = ClipFill(cr, image, dst) ? Coverage::Full : Coverage::None;
  if (coverage == Coverage::Full && image.Material() == "paint-fade") coverage = PaintFade(cr, image, dst, alpha, mask);
  if (coverage == Coverage::None) {
    cairo_restore(cr);
    return;
  }

  if (sprite.empty()) {
    cairo_rectangle(cr, dst.x, dst.y, dst.width, dst.height);
    if (mask) {
      cairo_clip(cr);
      cairo_set_source_rgb(cr, color.r, color.g, color.b);
      cairo_mask(cr, mask);
    } else {
      cairo_set_source_rgba(cr, color.r, color.g, color.b, alpha);
      cairo_fill(cr);
    }
  } else {
    int pw = static_cast<int>(std::lround(std::clamp(devW, 1.0, static_cast<double>(MAX_RASTER_PIXELS))));
    int ph = static_cast<int>(std::lround(std::clamp(devH, 1.0, static_cast<double>(MAX_RASTER_PIXELS))));
    if (cairo_surface_t* picture = Sprite(sprite, pw, ph, color)) {
      double kx = dst.width / pw, ky = dst.height / ph;
      bool snap = !mask && AxisAligned(toDevice) && std::fabs(toDevice.a * kx - 1) < 0.01 && std::fabs(-toDevice.d * ky - 1) < 0.01;
      if (snap) {
        // One picture pixel per frame pixel: put it on whole pixels, which is sharp and fastest.
        Vector2 topLeft = toDevice.Apply(Vector2(dst.x, dst.YMax()));
        cairo_identity_matrix(cr);
        cairo_set_source_surface(cr, picture, std::round(topLeft.x), std::round(topLeft.y));
      } else {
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

void Renderer::DrawText(SceneObject& object, const Text& text) {
  if (text.GetText().empty()) return;
  Color color = text.GetColor() * TintOf(text);
  double alpha = color.a * CanvasGroup::EffectiveAlpha(&object);
  if (alpha <= 0) return;
  Matrix2D toDevice = Matrix2D{1, 0, 0, -1, 0, static_cast<float>(height)} * object.Rect().WorldMatrix();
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

  std::string surfaceKey = "text\x1f" + key + '\x1f' + Hex8(color);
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

void Renderer::DrawLine(SceneObject& object, const LineRenderer& line) {
  const auto& points = line.Points();
  float w0 = line.StartWidth(), w1 = line.EndWidth();
  if (points.empty() || !std::isfinite(w0) || !std::isfinite(w1) || !(std::max(w0, w1) > 0)) return;
  double groupAlpha = CanvasGroup::EffectiveAlpha(&object);
  if (groupAlpha <= 0) return;
  Matrix2D toDevice = Matrix2D{1, 0, 0, -1, 0, static_cast<float>(height)} * object.Rect().WorldMatrix();
  if (!Drawable(toDevice)) return;
  // The points are placed through the object's transform, but the width is in scene units, which
  // are device pixels: the stroke is laid down without the object's scale.
  std::vector<Vector2> device;
  device.reserve(points.size());
  for (Vector2 p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    device.push_back(toDevice.Apply(p));
  }
  Color c0 = line.StartColor(), c1 = line.EndColor();
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  auto stroke = [&](float width, Color color) {
    double alpha = color.a * groupAlpha;
    if (!(width > 0) || alpha <= 0) {
      cairo_new_path(cr);
      return;
    }
    cairo_set_line_width(cr, width);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, alpha);
    cairo_stroke(cr);
  };
  if ((w0 == w1 && c0 == c1) || device.size() == 1) {
    // One path, so that a translucent line does not darken where its segments meet; a single
    // point still shows as a dot of the line's width.
    cairo_move_to(cr, device[0].x, device[0].y);
    if (device.size() == 1) cairo_line_to(cr, device[0].x, device[0].y);
    for (size_t i = 1; i < device.size(); ++i) cairo_line_to(cr, device[i].x, device[i].y);
    stroke(w0, c0);
  } else {
    // A changing width or colour: each segment takes the values at its middle, by distance.
    std::vector<float> along(device.size(), 0);
    for (size_t i = 1; i < device.size(); ++i) along[i] = along[i - 1] + (device[i] - device[i - 1]).Length();
    float total = along.back();
    for (size_t i = 1; i < device.size(); ++i) {
      float t = total > 0 ? (along[i - 1] + along[i]) / 2 / total : 0;
      cairo_move_to(cr, device[i - 1].x, device[i - 1].y);
      cairo_line_to(cr, device[i].x, device[i].y);
      stroke(w0 + (w1 - w0) * t, Color::Lerp(c0, c1, t));
    }
  }
  cairo_restore(cr);
}

}  // namespace Engine
