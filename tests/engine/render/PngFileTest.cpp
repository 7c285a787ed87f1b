/*
 * Writes small and frame-sized pictures with WritePng and with cairo's own PNG writer, loads both
 * files through cairo and requires the same format, size and pixels. The builders fill image
 * surfaces directly, in an opaque and a partly clear variant, because the two are expected to load
 * as different formats. The comparison is between the two loaded surfaces, not with the surface
 * they came from. A second test covers calls that fail, which return false and leave the reason in
 * the caller's string.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/render/PngFile.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A 3 x 2 picture: an opaque row and, unless `opaque`, a row of partly and fully clear pixels.
cairo_surface_t* Picture(bool opaque) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 3, 2);
  auto* row0 = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
  auto* row1 = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s) + cairo_image_surface_get_stride(s));
  const std::uint32_t top[] = {0xffd8453b, 0xffefe6d8, 0xff000000};
  // ARGB32 holds colours already multiplied by alpha, so no channel may exceed it: 0x80402010 has
  // alpha 0x80 over red 0x40, green 0x20 and blue 0x10.
  const std::uint32_t clear[] = {0x80402010, 0x01010000, 0x00000000};
  const std::uint32_t solid[] = {0xff102030, 0xff405060, 0xffffffff};
  std::memcpy(row0, top, sizeof top);
  std::memcpy(row1, opaque ? solid : clear, sizeof clear);
  cairo_surface_mark_dirty(s);
  return s;
}

// A frame-sized picture that compresses in several bands: stripes, a gradient, and (unless
// `opaque`) a band of partly clear pixels across the middle.
cairo_surface_t* LargePicture(bool opaque) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 720, 1280);
  unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < 1280; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * cairo_image_surface_get_stride(s));
    for (int x = 0; x < 720; ++x) {
      // In the clear variant, rows 601 to 699 ramp alpha from 0 to 255 and start over at x = 256.
      // The channels are scaled by it: at x = 128 the stripe value 30 becomes 30 * 128 / 255 = 15.
      const std::uint32_t a = (!opaque && y > 600 && y < 700) ? static_cast<std::uint32_t>(x % 256) : 255;
      const std::uint32_t r = ((x / 7) % 2 ? 200 : 30) * a / 255, g = (y * 255 / 1279) * a / 255,
                          b = ((x ^ y) & 0xff) * a / 255;
      row[x] = a << 24 | r << 16 | g << 8 | b;
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

bool SamePixels(cairo_surface_t* a, cairo_surface_t* b) {
  const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  if (cairo_image_surface_get_format(a) != cairo_image_surface_get_format(b) || w != cairo_image_surface_get_width(b) ||
      h != cairo_image_surface_get_height(b))
    return false;
  for (int y = 0; y < h; ++y) {
    // Only the w * 4 bytes of pixels are compared, since the stride may add padding whose content
    // means nothing.
    if (std::memcmp(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a),
                    cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b), w * 4) != 0)
      return false;
  }
  return true;
}

}  // namespace

TEST(PngFile, ScreenshotsReadBackExactlyAsCairosOwnPngs) {
  const fs::path dir = fs::temp_directory_path() / ("karv_png_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (bool opaque : {true, false})
    for (bool large : {false, true}) {
      cairo_surface_t* picture = large ? LargePicture(opaque) : Picture(opaque);
      const std::string ours = (dir / "ours.png").string(), theirs = (dir / "theirs.png").string();
      std::string problem;
      ASSERT_TRUE(WritePng(picture, ours, problem)) << problem;
      ASSERT_EQ(cairo_surface_write_to_png(picture, theirs.c_str()), CAIRO_STATUS_SUCCESS);
      cairo_surface_t* a = cairo_image_surface_create_from_png(ours.c_str());
      cairo_surface_t* b = cairo_image_surface_create_from_png(theirs.c_str());
      ASSERT_EQ(cairo_surface_status(a), CAIRO_STATUS_SUCCESS);
      // Cairo loads a PNG without an alpha channel as RGB24, so this shows that alpha was left out
      // for the opaque picture and kept for the other.
      EXPECT_EQ(cairo_image_surface_get_format(a), opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32);
      EXPECT_TRUE(SamePixels(a, b)) << (opaque ? "opaque" : "transparent") << (large ? ", large" : "");
      cairo_surface_destroy(a);
      cairo_surface_destroy(b);
      cairo_surface_destroy(picture);
    }
  fs::remove_all(dir);
}

TEST(PngFile, AFileThatCannotBeWrittenOrNoPictureSaysWhy) {
  cairo_surface_t* picture = Picture(true);
  std::string problem;
  EXPECT_FALSE(WritePng(picture, "/nonexistent-folder/frame.png", problem));
  EXPECT_FALSE(problem.empty());
  // The string still holds the previous failure here, so the exact match also shows that the
  // message is replaced, not appended to.
  EXPECT_FALSE(WritePng(nullptr, "/tmp/never.png", problem));
  EXPECT_EQ(problem, "no picture to write");
  cairo_surface_destroy(picture);
}
