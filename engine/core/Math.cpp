/*
 * Converts colours between hex text and float channels, and builds, composes and inverts 2D affine
 * transforms. Color::Parse brings each accepted form to eight digits before decoding it, and ToHex
 * writes that eight-digit form back. In a matrix product the right-hand matrix acts first.
 */
#include "engine/core/Math.h"

#include <cstdio>

namespace Engine {

namespace {
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}
}  // namespace

bool Color::Parse(const std::string& text, Color& out) {
  if (text.empty() || text[0] != '#') return false;
  std::string hex = text.substr(1);
  for (char ch : hex)
    if (HexDigit(ch) < 0) return false;
  // Doubling a digit multiplies its value by 17, so "#f80" becomes ff, 88, 00 and, with the alpha
  // added next, reads as "#ff8800ff".
  if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
  if (hex.size() == 6) hex += "ff";
  if (hex.size() != 8) return false;
  float v[4];
  for (int i = 0; i < 4; ++i) v[i] = (HexDigit(hex[2 * i]) * 16 + HexDigit(hex[2 * i + 1])) / 255.0f;
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

std::string Color::ToHex() const {
  auto clamp = [](float f) { return f < 0 ? 0 : f > 1 ? 255 : static_cast<int>(std::lround(f * 255)); };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", clamp(r), clamp(g), clamp(b), clamp(a));
  return buf;
}

Matrix2D Matrix2D::Rotate(float degrees) {
  float rad = degrees * PI / 180.0f;
  float cs = std::cos(rad), sn = std::sin(rad);
  return {cs, sn, -sn, cs, 0, 0};
}

Matrix2D Matrix2D::operator*(const Matrix2D& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
}

Matrix2D Matrix2D::Inverse() const {
  float det = Determinant();
  // A transform that flattens the plane has no inverse; the all-zero matrix answered instead sends
  // every point to (0, 0).
  if (det == 0) return {0, 0, 0, 0, 0, 0};
  float id = 1.0f / det;
  return {d * id, -b * id, -c * id, a * id, (c * f - d * e) * id, (b * e - a * f) * id};
}

}  // namespace Engine
