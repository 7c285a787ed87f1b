#include "engine/render/PngFile.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/render/DrawingLibraries.h"

namespace Engine {

namespace {

// Compressing is most of the time a screenshot takes, so a large frame is cut into bands of rows,
// each compressed on a thread of its own into a piece of one deflate stream (every piece but the
// last ends on a byte boundary, and starts without the others' history: a little more size).
constexpr int MAX_BANDS = 4;
constexpr int MIN_BAND_ROWS = 128;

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

struct Frame {
  const unsigned char* data;
  int width, height, stride;
  bool alpha;
  std::size_t RowBytes() const { return 1 + static_cast<std::size_t>(width) * (alpha ? 4 : 3); }
};

// Rows [first, end) as PNG scanlines, compressed: each row its filter byte (Sub: the difference to
// the pixel on the left, which suits flat art) and its bytes. Rows are made a few at a time, so
// that the uncompressed frame is never held whole.
struct Band {
  int first = 0, end = 0;
  std::vector<std::uint8_t> compressed;
  uLong check = 0;  // Adler-32 of the band's scanlines
  std::size_t length = 0;
  bool ok = false;
};

constexpr int CHUNK_ROWS = 16;

void Compress(const Frame& frame, Band& band, bool last) {
  const std::size_t rowBytes = frame.RowBytes(), pixel = frame.alpha ? 4 : 3;
  std::vector<std::uint8_t> rows(rowBytes * CHUNK_ROWS), converted(rowBytes - 1);
  z_stream z{};
  // Raw deflate: the stream's header and check value are written once, around all the pieces.
  if (deflateInit2(&z, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
  band.check = adler32(0, nullptr, 0);
  band.compressed.resize(std::max<std::size_t>(4096, rowBytes * static_cast<std::size_t>(band.end - band.first) / 16));
  std::size_t produced = 0;
  bool ok = true;
  for (int y = band.first; y < band.end && ok; y += CHUNK_ROWS) {
    const int n = std::min(CHUNK_ROWS, band.end - y);
    for (int i = 0; i < n; ++i) {
      Convert(reinterpret_cast<const std::uint32_t*>(frame.data + static_cast<std::ptrdiff_t>(y + i) * frame.stride),
              frame.width, frame.alpha, converted.data());
      std::uint8_t* out = rows.data() + rowBytes * static_cast<std::size_t>(i);
      out[0] = 1;  // Sub
      for (std::size_t k = 0; k < converted.size(); ++k)
        out[1 + k] = static_cast<std::uint8_t>(converted[k] - (k >= pixel ? converted[k - pixel] : 0));
    }
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(n);
    band.check = adler32(band.check, rows.data(), static_cast<uInt>(bytes));
    band.length += bytes;
    z.next_in = rows.data();
    z.avail_in = static_cast<uInt>(bytes);
    const int flush = y + n < band.end ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
      if (produced == band.compressed.size()) band.compressed.resize(band.compressed.size() * 2);
      z.next_out = band.compressed.data() + produced;
      z.avail_out = static_cast<uInt>(band.compressed.size() - produced);
      const int status = deflate(&z, flush);
      produced = band.compressed.size() - z.avail_out;
      if (status == Z_STREAM_END) break;
      if (status != Z_OK && status != Z_BUF_ERROR) {
        ok = false;
        break;
      }
      // Done with these rows once they are all taken and (for a flush) all given out.
      if (flush != Z_FINISH && z.avail_in == 0 && z.avail_out != 0) break;
    }
  }
  band.compressed.resize(produced);
  band.ok = ok;
  deflateEnd(&z);
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A chunk: length, type, data, and the CRC of type and data.
bool WriteChunk(std::FILE* file, const char* type, const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> head;
  PutU32(head, static_cast<std::uint32_t>(size));
  head.insert(head.end(), type, type + 4);
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
  if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
  std::vector<std::uint8_t> tail;
  PutU32(tail, static_cast<std::uint32_t>(crc));
  return std::fwrite(head.data(), 1, head.size(), file) == head.size() &&
         (size == 0 || std::fwrite(data, 1, size, file) == size) && std::fwrite(tail.data(), 1, 4, file) == 4;
}

bool Encode(std::FILE* file, const Frame& frame, std::string& problem) {
  const int bands =
      std::clamp(frame.height / MIN_BAND_ROWS, 1,
                 std::min(MAX_BANDS, static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))));
  std::vector<Band> parts(static_cast<std::size_t>(bands));
  for (int i = 0; i < bands; ++i) {
    parts[i].first = frame.height * i / bands;
    parts[i].end = frame.height * (i + 1) / bands;
  }
  std::vector<std::thread> helpers;
  for (int i = 1; i < bands; ++i)
    helpers.emplace_back([&frame, &parts, i, bands] { Compress(frame, parts[i], i == bands - 1); });
  Compress(frame, parts[0], bands == 1);
  for (std::thread& t : helpers) t.join();

  std::vector<std::uint8_t> idat = {0x78, 0x01};  // deflate, 32 KiB window, fastest level
  uLong check = adler32(0, nullptr, 0);
  for (const Band& band : parts) {
    if (!band.ok) {
      problem = "out of memory";
      return false;
    }
    idat.insert(idat.end(), band.compressed.begin(), band.compressed.end());
    check = adler32_combine(check, band.check, static_cast<z_off_t>(band.length));
  }
  PutU32(idat, static_cast<std::uint32_t>(check));

  std::vector<std::uint8_t> header;
  PutU32(header, static_cast<std::uint32_t>(frame.width));
  PutU32(header, static_cast<std::uint32_t>(frame.height));
  // 8 bits a channel, RGB or RGBA, deflate, adaptive filters, no interlacing.
  header.insert(header.end(), {8, static_cast<std::uint8_t>(frame.alpha ? 6 : 2), 0, 0, 0});
  static const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::fwrite(signature, 1, sizeof signature, file) != sizeof signature ||
      !WriteChunk(file, "IHDR", header.data(), header.size()) || !WriteChunk(file, "IDAT", idat.data(), idat.size()) ||
      !WriteChunk(file, "IEND", nullptr, 0)) {
    problem = std::strerror(errno);
    return false;
  }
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
  problem = DrawingLibraries::Problem({DrawingLibraries::Library::Zlib});
  if (!problem.empty()) return false;
  cairo_surface_flush(surface);
  Frame frame{cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
              cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface), false};
  // An opaque frame (every frame of the game) is written without its alpha, as Cairo would.
  frame.alpha = !Opaque(frame.data, frame.width, frame.height, frame.stride);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    problem = std::strerror(errno);
    return false;
  }
  bool ok = Encode(file, frame, problem);
  if (std::fclose(file) != 0 && ok) {
    problem = std::strerror(errno);
    ok = false;
  }
  return ok;
}

}  // namespace Engine
