#include "engine/render/PngFile.h"

#include <png.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/render/DrawingLibraries.h"

namespace Engine {

namespace {

void OnPngError(png_structp png, png_const_charp message) {
  auto* problem = static_cast<std::string*>(png_get_error_ptr(png));
  *problem = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

bool Opaque(const unsigned char* data, int width, int height, int stride) {
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width; ++x)
      if ((row[x] >> 24) != 255) return false;
  }
  return true;
}

// Cairo's native-endian premultiplied ARGB to straight RGB(A) bytes, rounding as Cairo's own writer
// does, so a screenshot reads back with the same colours.
void Convert(const std::uint32_t* in, int width, bool alpha, std::uint8_t* out) {
  const int step = alpha ? 4 : 3;
  for (int x = 0; x < width; ++x, out += step) {
    const std::uint32_t p = in[x];
    const unsigned a = p >> 24;
    unsigned r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    if (a == 0) {
      r = g = b = 0;
    } else if (a != 255) {
      r = (r * 255 + a / 2) / a;
      g = (g * 255 + a / 2) / a;
      b = (b * 255 + a / 2) / a;
    }
    out[0] = static_cast<std::uint8_t>(r);
    out[1] = static_cast<std::uint8_t>(g);
    out[2] = static_cast<std::uint8_t>(b);
    if (alpha) out[3] = static_cast<std::uint8_t>(a);
  }
}

// Everything with a destructor lives in the caller: libpng reports errors by a long jump back here.
bool Encode(std::FILE* file, cairo_surface_t* surface, std::vector<std::uint8_t>& row, std::string& problem) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &problem, OnPngError, OnPngWarning);
  if (png == nullptr) {
    problem = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    if (problem.empty()) problem = "out of memory";
    png_destroy_write_struct(&png, &info);
    return false;
  }
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // An opaque frame (every frame of the game) is written without its alpha, as Cairo would.
  const bool alpha = !Opaque(data, width, height, stride);
  png_init_io(png, file);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    Convert(reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride), width, alpha,
            row.data());
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePng(cairo_surface_t* surface, const std::string& path, std::string& problem) {
  problem.clear();
  if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32 || cairo_image_surface_get_width(surface) <= 0 ||
      cairo_image_surface_get_height(surface) <= 0) {
    problem = "no picture to write";
    return false;
  }
  // Checked before the file is made, so that no empty picture is left behind.
  problem = DrawingLibraries::Problem({DrawingLibraries::Library::Png});
  if (!problem.empty()) return false;
  cairo_surface_flush(surface);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    problem = std::strerror(errno);
    return false;
  }
  std::vector<std::uint8_t> row(static_cast<std::size_t>(cairo_image_surface_get_width(surface)) * 4);
  bool ok = Encode(file, surface, row, problem);
  if (std::fclose(file) != 0 && ok) {
    problem = std::strerror(errno);
    ok = false;
  }
  return ok;
}

}  // namespace Engine
