#include "rooms/paint/gadgets/PaintFadeMaterial.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/ui/Image.h"

namespace Paint {

using namespace Engine;

namespace {

// Paint-fade front: wobble amplitude and width of the thin-coat band, in fractions of the diagonal.
constexpr double FADE_WOBBLE = 0.035;
constexpr double FADE_BAND = 0.10;
constexpr double FADE_FRONT_ALPHA = 0.4;
// Radius of the patch revealed around a touch point, relative to the picture's mean side.
constexpr double FADE_POINT_RADIUS = 0.3;

// The paint-fade wobble along the front: a few brush strokes of different widths.
double Wobble(double v) {
  constexpr double TAU = 6.283185307179586;
  return FADE_WOBBLE * (0.55 * std::sin(TAU * 2.3 * v + 0.7) + 0.3 * std::sin(TAU * 5.1 * v + 2.1) +
                        0.15 * std::sin(TAU * 11.7 * v + 0.3));
}

}  // namespace

MaterialCoverage PaintFadeMaterial(MaterialPass& pass) {
  const Image& image = pass.image;
  const Rect dst = pass.rect;
  double& alpha = pass.alpha;
  double fadeAlpha = std::clamp(image.GetMaterialFloat("_FadeAlpha", 1), 0.0f, 1.0f);
  alpha *= fadeAlpha;
  if (alpha <= 0) return MaterialCoverage::None;
  double w = dst.width, h = dst.height;
  if (image.HasMaterialFloat("_FadePositionX") || image.HasMaterialFloat("_FadePositionY")) {
    double cx = dst.x + image.GetMaterialFloat("_FadePositionX", 0.5f) * w;
    double cy = dst.y + image.GetMaterialFloat("_FadePositionY", 0.5f) * h;
    double radius = FADE_POINT_RADIUS * std::sqrt(w * h);
    pass.mask = AlphaMask::Radial(cx, cy, 0, cx, cy, radius).AddStop(0, alpha).AddStop(0.5, alpha).AddStop(1, 0);
    return MaterialCoverage::Partial;
  }
  double f = std::clamp(image.GetMaterialFloat("_FadePosition", 0), 0.0f, 1.0f);
  if (f <= 0) return MaterialCoverage::None;
  if (f >= 1) return MaterialCoverage::Full;
  double front = -FADE_WOBBLE + f * (1 + 2 * FADE_WOBBLE + FADE_BAND);
  // (s, t): fractions of the picture from its top-left corner; u = (s + t) / 2 runs along the
  // diagonal, v = (s - t) / 2 + 0.5 along the front.
  auto point = [&](double u, double v) {
    double s = u + v - 0.5, t = u - v + 0.5;
    return std::pair<double, double>(dst.x + s * w, dst.YMax() - t * h);
  };
  // What is painted: everything behind the wobbling front.
  constexpr int STEPS = 48;
  for (int k = 0; k <= STEPS; ++k) {
    double v = static_cast<double>(k) / STEPS;
    auto [x, y] = point(front + Wobble(v), v);
    if (k == 0) pass.canvas.MoveTo(x, y);
    else pass.canvas.LineTo(x, y);
  }
  auto [x1, y1] = point(-2, 1);
  auto [x0, y0] = point(-2, 0);
  pass.canvas.LineTo(x1, y1);
  pass.canvas.LineTo(x0, y0);
  pass.canvas.ClipOutline();
  // The thin coat just behind the front, in fractions of the picture, so that it runs along the
  // picture's own diagonal whatever its shape.
  double u0 = front - FADE_BAND, u1 = front + FADE_WOBBLE;
  pass.mask = AlphaMask::Linear(u0, u0, u1, u1).AddStop(0, alpha).AddStop(1, alpha * FADE_FRONT_ALPHA);
  pass.mask.toGradient = {1 / w, 0, 0, -1 / h, -dst.x / w, dst.YMax() / h};
  return MaterialCoverage::Partial;
}

void RegisterPaintFadeMaterial(MaterialRegistry& materials) {
  materials.Register(PAINT_FADE_MATERIAL, PaintFadeMaterial);
}

}  // namespace Paint
