/*
 * Converts and checks the numbers that go to Cairo: matrices, raster sizes and colour keys.
 * ToDevice builds the matrix that the checks and RasterSize then work on.
 */
#include "engine/render/CairoHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Engine::RenderDetail {

cairo_matrix_t ToCairo(const Matrix2D& m) {
  cairo_matrix_t c;
  cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.e, m.f);
  return c;
}

bool Drawable(const Matrix2D& m) {
  for (float v : {m.a, m.b, m.c, m.d, m.e, m.f})
    if (!std::isfinite(v)) return false;
  // A uniform scale of 0.001 gives 0.000001 and passes; one of 0.0000001 does not.
  double det = static_cast<double>(m.a) * m.d - static_cast<double>(m.b) * m.c;
  return std::fabs(det) > 1e-12;
}

bool AxisAligned(const Matrix2D& t) { return t.b == 0 && t.c == 0 && t.a > 0 && t.d < 0; }

std::string HexKey(Color c) {
  // Clamped first, so 1.2 and 1.0 share the key "ff"; 0.5 gives 127.5, rounded to "80".
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return buf;
}

bool IsWhite(Color c) { return HexKey(c) == "ffffff"; }

namespace {
// Larger pictures are drawn scaled up from this size rather than allocating without bound (a scale
// animation overshooting, a broken layout).
constexpr int MAX_RASTER_PIXELS = 4096;
}  // namespace

bool RasterSize(const Matrix2D& toDevice, Rect dst, int& pw, int& ph) {
  double devW = dst.width * std::hypot(toDevice.a, toDevice.b), devH = dst.height * std::hypot(toDevice.c, toDevice.d);
  // Written as negations so that NaN, which fails every comparison, is refused too.
  if (!(devW >= 0.5) || !(devH >= 0.5) || !std::isfinite(devW) || !std::isfinite(devH)) return false;
  pw = static_cast<int>(std::lround(std::clamp(devW, 1.0, static_cast<double>(MAX_RASTER_PIXELS))));
  ph = static_cast<int>(std::lround(std::clamp(devH, 1.0, static_cast<double>(MAX_RASTER_PIXELS))));
  return true;
}

Matrix2D ToDevice(const Matrix2D& world, int height) {
  // Flips y after `world` is applied: at height 600, y 100 becomes 500.
  return Matrix2D{1, 0, 0, -1, 0, static_cast<float>(height)} * world;
}

}  // namespace Engine::RenderDetail
