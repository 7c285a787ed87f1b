// The readers of the kept pictures: lines of the sprite bounds file and kept raster files. Whatever
// they are given, they refuse it or read something that writes back to what they read; a line or a
// file is believed only with its check, and a raster only at a size its caller allows.
//
// Each input is read three ways: every line of it as a bounds line; its bytes as the fields of a
// line written and read back; and as a raster file, once as it is and once sealed with the check
// it lacks (a fuzzer does not find 64-bit checks), so that the header behind the check is reached.
#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/RasterStore.h"
#include "engine/render/SpriteBoundsCache.h"

using Engine::RasterStore;
using Engine::Rect;
using Engine::SpriteBoundsCache;

namespace {

bool SameBits(Rect a, Rect b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Every line accepted is one its writer gives back the same.
void ReadLines(const std::string& text) {
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string sprite, again;
    std::uint64_t hash = 0, hashAgain = 0;
    Rect r, back;
    if (SpriteBoundsCache::ParseLine(text.substr(start, end - start), sprite, hash, r)) {
      if (!SpriteBoundsCache::Writable(sprite)) std::abort();
      std::string line = SpriteBoundsCache::LineOf(sprite, hash, r);
      line.pop_back();
      if (!SpriteBoundsCache::ParseLine(line, again, hashAgain, back) || again != sprite || hashAgain != hash ||
          !SameBits(back, r))
        std::abort();
    }
    start = end + 1;
  }
}

// The bytes as an entry (a name up to the first NUL, then a hash and four floats): the line written
// for an entry the cache keeps (a name it writes, a hash, finite bounds) reads back as that entry,
// and the line of a hash or bounds it does not keep reads not at all.
void WriteLine(const std::string& bytes) {
  const std::size_t nul = bytes.find('\0');
  if (nul == std::string::npos || bytes.size() - nul - 1 < sizeof(std::uint64_t) + sizeof(Rect)) return;
  const std::string sprite = bytes.substr(0, nul);
  if (!SpriteBoundsCache::Writable(sprite)) return;  // never written
  std::uint64_t hash = 0;
  Rect r;
  std::memcpy(&hash, bytes.data() + nul + 1, sizeof hash);
  std::memcpy(&r, bytes.data() + nul + 1 + sizeof hash, sizeof r);
  std::string line = SpriteBoundsCache::LineOf(sprite, hash, r);
  line.pop_back();
  std::string back;
  std::uint64_t hashBack = 0;
  Rect rBack;
  const bool read = SpriteBoundsCache::ParseLine(line, back, hashBack, rBack);
  const bool kept =
      hash != 0 && std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
  if (read != kept || (read && (back != sprite || hashBack != hash || !SameBits(rBack, r)))) std::abort();
}

bool Small(int width, int height, const std::vector<std::int32_t>& numbers) {
  return width <= 64 && height <= 64 && numbers.size() <= 16;
}

std::vector<std::uint32_t> Pixels(cairo_surface_t* s) {
  std::vector<std::uint32_t> out;
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  for (int y = 0; y < h; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s));
    out.insert(out.end(), row, row + w);
  }
  return out;
}

// A picture read is one the caller allows, and writes back to a file that reads as the same.
void ReadRaster(const std::string& bytes) {
  cairo_surface_t* surface = nullptr;
  std::vector<std::int32_t> numbers;
  if (RasterStore::Decode(bytes, "fuzz", Small, surface, numbers) != RasterStore::Reading::Picture) {
    if (surface) std::abort();
    return;
  }
  if (!surface || !Small(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface), numbers))
    std::abort();
  const std::string again = RasterStore::Encode("fuzz", surface, numbers, {});
  cairo_surface_t* back = nullptr;
  std::vector<std::int32_t> numbersBack;
  if (RasterStore::Decode(again, "fuzz", Small, back, numbersBack) != RasterStore::Reading::Picture ||
      numbersBack != numbers || Pixels(back) != Pixels(surface))
    std::abort();
  cairo_surface_destroy(back);
  cairo_surface_destroy(surface);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ReadLines(bytes);
  WriteLine(bytes);
  ReadRaster(bytes);
  std::string sealed = bytes;
  const std::uint64_t check = RasterStore::Check(sealed.data(), sealed.size());
  sealed.append(reinterpret_cast<const char*>(&check), sizeof check);
  ReadRaster(sealed);
  return 0;
}
