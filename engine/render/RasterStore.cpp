/*
 * Saves drawn pictures as files in one folder and hands them back as new Cairo surfaces. Storing
 * lays key, size, numbers, file stamps and coded pixels into one buffer, ends it with a checksum,
 * moves the finished file into place and then trims the folder. Finding runs the same layout
 * backwards and gives up at the first thing that does not match, so writer and reader must change
 * together. Both do nothing until a folder is set, which asking for the shared store does on every
 * call. The running byte count and the set of warnings already given live as long as the store
 * object.
 */
#include "engine/render/RasterStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/prefs/DurableReplace.h"
#include "engine/prefs/Preferences.h"

namespace fs = std::filesystem;

namespace Engine {

namespace {

// A file: "KRS1", the key, width and height, the caller's numbers, the files depended on (path, size,
// modification time in nanoseconds; size -1 for a file that did not exist), the pixels run-length
// coded, and a check of everything before it. Integers are in the machine's own byte order: the
// files never leave the machine that wrote them.
constexpr char MAGIC[4] = {'K', 'R', 'S', '1'};
// Put before every key: raise it when the engine draws the same sources differently (text
// antialiasing, the DPI of documents), so that pictures drawn the old way are not shown again.
constexpr const char* DRAWING = "1\x1f";
// Trim compares this with a path's extension, so it must stay a single extension with its dot.
constexpr const char* SUFFIX = ".raster";
// Pixels are coded as words: a word with the top bit set is a run of that many copies of the pixel
// after it, one without is that many pixels as they are.
constexpr std::uint32_t RUN = 0x80000000u;
// Also the mask that takes the count out of a word. The largest picture, 16384 x 16384 = 268435456
// pixels, stays well below it.
constexpr std::uint32_t MAX_COUNT = 0x7fffffffu;
// Nothing larger is kept or believed (a frame of 16384 x 16384 is already more than any screen).
constexpr std::uint32_t MAX_SIDE = 16384;
// Holds for the numbers and for the files depended on, each by itself, when writing as well as
// when reading.
constexpr std::uint32_t MAX_LIST = 4096;
// Nor a file larger than this (a whole frame of 4096 x 4096 pixels, none alike).
constexpr off_t MAX_FILE = 4096 * 4096 * 4 + (1 << 20);

// The size goes into the starting value, and every step can be undone for a given input word, so
// two inputs of equal length that differ in a single word always get different results.
std::uint64_t Check(const std::uint8_t* data, std::size_t size) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    // Copied rather than read through a cast pointer, since the data need not be aligned for 8
    // bytes.
    std::uint64_t w;
    std::memcpy(&w, data + i, 8);
    h = (h ^ w) * 0xff51afd7ed558ccdull;
    // Multiplying carries changes only towards the high bits; this folds them back into the low
    // ones.
    h ^= h >> 32;
  }
  for (; i < size; ++i) h = (h ^ data[i]) * 0x100000001b3ull;
  return h;
}

// Gives the file name only. Two keys may share a hash, which is why Find compares the whole stored
// key as well.
std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// The defaults stand for a file that cannot be examined, so one that was missing when the picture
// was stored and is missing still counts as unchanged.
struct Stamp {
  std::int64_t size = -1, mtime = 0;
  bool operator==(const Stamp& o) const { return size == o.size && mtime == o.mtime; }
};

Stamp StampOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {};
  return {static_cast<std::int64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000ll + st.st_mtim.tv_nsec};
}

class Writer {
 public:
  // Copies the value's bytes as they lie in memory, so T must be a plain number; the width of its
  // type is part of the file format.
  template <typename T>
  void Put(T value) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + sizeof value);
  }
  void PutText(const std::string& text) {
    Put(static_cast<std::uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
  }
  std::vector<std::uint8_t> bytes;
};

// Reads what Writer wrote, without owning the bytes: the buffer must outlive it. Each read first
// compares with what is left, so a wrong length ends in false and never in a read past the end.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : at(data), end(data + size) {}
  template <typename T>
  bool Get(T& value) {
    if (static_cast<std::size_t>(end - at) < sizeof value) return false;
    std::memcpy(&value, at, sizeof value);
    at += sizeof value;
    return true;
  }
  bool GetText(std::string& text) {
    std::uint32_t n = 0;
    if (!Get(n) || static_cast<std::size_t>(end - at) < n) return false;
    text.assign(reinterpret_cast<const char*>(at), n);
    at += n;
    return true;
  }
  const std::uint8_t* at;
  const std::uint8_t* end;
};

// The pixels of the surface as one row after another.
void Encode(const std::uint32_t* p, std::size_t n, Writer& out) {
  // Pixels from `literals` up to `i` are seen but not yet written. For A A A A B C C the first
  // four become a run (0x80000004, A), and the last flush writes 3, B, C, C: six words for seven
  // pixels.
  std::size_t literals = 0, i = 0;
  auto flush = [&](std::size_t until) {
    while (literals < until) {
      const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(until - literals, MAX_COUNT));
      out.Put(count);
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(p + literals);
      out.bytes.insert(out.bytes.end(), bytes, bytes + count * 4u);
      literals += count;
    }
  };
  while (i < n) {
    std::size_t j = i + 1;
    while (j < n && p[j] == p[i] && j - i < MAX_COUNT) ++j;
    // A run takes two words, so a pair would gain nothing and could split the plain pixels around
    // it, costing another count word.
    if (j - i >= 3) {
      flush(i);
      out.Put(RUN | static_cast<std::uint32_t>(j - i));
      out.Put(p[i]);
      literals = j;
    }
    i = j;
  }
  flush(n);
}

// Succeeds only when exactly n pixels were filled. Words left over in the reader are for the
// caller to notice.
bool Decode(Reader& in, std::uint32_t* p, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    std::uint32_t word = 0;
    if (!in.Get(word)) return false;
    const std::size_t count = word & MAX_COUNT;
    // Encode never writes a count of zero. `done` is below n here, so the subtraction cannot wrap,
    // and the bound keeps both branches inside the caller's buffer.
    if (count == 0 || count > n - done) return false;
    if (word & RUN) {
      std::uint32_t pixel = 0;
      if (!in.Get(pixel)) return false;
      std::fill(p + done, p + done + count, pixel);
    } else {
      if (static_cast<std::size_t>(in.end - in.at) < count * 4) return false;
      std::memcpy(p + done, in.at, count * 4);
      in.at += count * 4;
    }
    done += count;
  }
  return true;
}

bool ReadWhole(int fd, std::vector<std::uint8_t>& bytes) {
  struct stat st;
  // Asked of the open descriptor, so the answer is about the very file being read, and the size is
  // bounded before memory is taken for it.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 || st.st_size > MAX_FILE) return false;
  bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    // Zero means that the file ended before the size it had a moment ago.
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

RasterStore& TheShared() {
  static RasterStore store;
  return store;
}

// Assigning a fresh store forgets the folder, the byte count, the warnings given and any budget
// set; the next call of Shared sets the folder again.
const ResetRegistration reset(ResetStage::Services, "kept pictures", [] { TheShared() = RasterStore(); });

}  // namespace

RasterStore& RasterStore::Shared() {
  RasterStore& store = TheShared();
  // Before `::` only types and namespaces are looked up, so `Store` here is not the method of this
  // class.
  store.Use(Preferences::IsPersistent() ? Store::FolderOf(Preferences::Path()) + "/rasters" : "");
  return store;
}

void RasterStore::Use(const std::string& newFolder) {
  // Shared comes through here on every call; without this return the count would be lost each time
  // and every write would scan the folder.
  if (newFolder == folder) return;
  folder = newFolder;
  held = -1;
}

std::string RasterStore::FileFor(const std::string& key) const {
  // Sixteen hexadecimal digits and the terminator.
  char name[17];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(Fnv1a(DRAWING + key)));
  return folder + "/" + name + SUFFIX;
}

cairo_surface_t* RasterStore::Find(const std::string& key, std::vector<std::int32_t>* numbers) {
  if (folder.empty()) return nullptr;
  const std::string path = FileFor(key);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  std::vector<std::uint8_t> bytes;
  const bool whole = ReadWhole(fd, bytes);
  // Closes the descriptor, so it may be called only once and only as the way out of Find. The
  // warning is given once per path, the removal happens every time.
  auto damaged = [&]() -> cairo_surface_t* {
    ::close(fd);
    if (reported.insert(path).second) Log::Warning("The picture kept in " + path + " is damaged; it is drawn again.");
    std::remove(path.c_str());
    return nullptr;
  };
  // At least 12 bytes are needed, or the subtractions of 8 below would wrap around.
  if (!whole || bytes.size() < sizeof MAGIC + 8 || std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0)
    return damaged();
  std::uint64_t check = 0;
  std::memcpy(&check, bytes.data() + bytes.size() - 8, 8);
  if (check != Check(bytes.data(), bytes.size() - 8)) return damaged();

  Reader in(bytes.data() + sizeof MAGIC, bytes.size() - sizeof MAGIC - 8);
  std::string stored;
  std::uint32_t width = 0, height = 0, count = 0;
  if (!in.GetText(stored)) return damaged();
  if (stored != DRAWING + key) {  // another key with the same file name, or drawn the old way
    ::close(fd);
    return nullptr;
  }
  if (!in.Get(width) || !in.Get(height) || width == 0 || height == 0 || width > MAX_SIDE || height > MAX_SIDE ||
      !in.Get(count) || count > MAX_LIST)
    return damaged();
  std::vector<std::int32_t> values(count);
  for (std::int32_t& v : values)
    if (!in.Get(v)) return damaged();
  if (!in.Get(count) || count > MAX_LIST) return damaged();
  bool current = true;
  // After the first changed file no other is examined, but the list is still read to its end, so
  // that a broken one is found out as damage.
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string file;
    Stamp was;
    if (!in.GetText(file) || !in.Get(was.size) || !in.Get(was.mtime)) return damaged();
    current = current && StampOf(file) == was;
  }
  // The file stays on disk: a picture stored under the same key gets the same name and replaces
  // it.
  if (!current) {  // made with fonts (or the like) that have changed since: made again
    ::close(fd);
    return nullptr;
  }
  std::uint64_t payload = 0;
  if (!in.Get(payload) || payload != static_cast<std::uint64_t>(in.end - in.at)) return damaged();

  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height));
  // Failing to get a surface says nothing against the file, so it is kept.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    ::close(fd);
    return nullptr;
  }
  cairo_surface_flush(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  bool decoded;
  // Decode fills one unbroken stretch, which fits the surface only when its rows have no padding;
  // otherwise the rows are decoded apart and copied one by one.
  if (stride == static_cast<int>(width * 4)) {
    decoded = Decode(in, reinterpret_cast<std::uint32_t*>(data), pixels);
  } else {
    std::vector<std::uint32_t> rows(pixels);
    decoded = Decode(in, rows.data(), pixels);
    for (std::uint32_t y = 0; decoded && y < height; ++y)
      std::memcpy(data + static_cast<std::size_t>(y) * stride, rows.data() + static_cast<std::size_t>(y) * width,
                  width * 4u);
  }
  if (!decoded || in.at != in.end) {
    cairo_surface_destroy(surface);
    return damaged();
  }
  cairo_surface_mark_dirty(surface);
  ::futimens(fd, nullptr);  // used now: the last to go when the folder is trimmed
  ::close(fd);
  if (numbers) *numbers = std::move(values);
  return surface;
}

bool RasterStore::Store(const std::string& key, cairo_surface_t* surface, const std::vector<std::int32_t>& numbers,
                        const std::vector<std::string>& dependsOn) {
  if (folder.empty() || !surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32 || numbers.size() > MAX_LIST ||
      dependsOn.size() > MAX_LIST)
    return false;
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  if (width <= 0 || height <= 0 || width > static_cast<int>(MAX_SIDE) || height > static_cast<int>(MAX_SIDE))
    return false;
  // Finishes pending drawing, so that the pixels read directly below are up to date.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const std::size_t pixels = static_cast<std::size_t>(width) * height;
  std::vector<std::uint32_t> rows;
  const std::uint32_t* p = reinterpret_cast<const std::uint32_t*>(data);
  if (stride != width * 4) {
    rows.resize(pixels);
    for (int y = 0; y < height; ++y)
      std::memcpy(rows.data() + static_cast<std::size_t>(y) * width, data + static_cast<std::size_t>(y) * stride,
                  static_cast<std::size_t>(width) * 4);
    p = rows.data();
  }

  Writer out;
  std::uint32_t magic;
  std::memcpy(&magic, MAGIC, sizeof magic);
  out.Put(magic);
  out.PutText(DRAWING + key);
  out.Put(static_cast<std::uint32_t>(width));
  out.Put(static_cast<std::uint32_t>(height));
  out.Put(static_cast<std::uint32_t>(numbers.size()));
  for (std::int32_t v : numbers) out.Put(v);
  out.Put(static_cast<std::uint32_t>(dependsOn.size()));
  for (const std::string& file : dependsOn) {
    const Stamp now = StampOf(file);
    out.PutText(file);
    out.Put(now.size);
    out.Put(now.mtime);
  }
  // Coded into a buffer of its own because the length in bytes goes before the pixels.
  Writer pixelWords;
  pixelWords.bytes.reserve(pixels);
  Encode(p, pixels, pixelWords);
  out.Put(static_cast<std::uint64_t>(pixelWords.bytes.size()));
  out.bytes.insert(out.bytes.end(), pixelWords.bytes.begin(), pixelWords.bytes.end());
  // The check is computed before Put appends it, so it covers everything from the magic on but not
  // itself.
  out.Put(Check(out.bytes.data(), out.bytes.size()));

  std::error_code error;
  fs::create_directories(folder, error);
  const std::string path = FileFor(key);
  // Written aside and renamed into place, so that no reader (another run of the game) sees half a file.
  const std::string temporary = path + ".tmp" + std::to_string(::getpid());
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  // Holds the first failure. Closing is tested too, as buffered bytes may reach the disk only
  // then, and the rename happens only after a complete write.
  int why = file ? 0 : errno;
  if (file && std::fwrite(out.bytes.data(), 1, out.bytes.size(), file) != out.bytes.size()) why = errno ? errno : EIO;
  if (file && std::fclose(file) != 0 && why == 0) why = errno ? errno : EIO;
  if (file && why == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) why = errno;
  if (!file || why != 0) {
    std::remove(temporary.c_str());
    if (reported.insert(folder).second)
      Log::Warning("Pictures cannot be kept in " + folder + " (" + std::strerror(why) +
                   "); they are drawn anew in every run.");
    return false;
  }
  Trim(out.bytes.size());
  return true;
}

// The first call has no count yet and scans the folder, which already holds the new file. Later
// calls just add to it; a replaced file is then counted twice until the next scan, which at worst
// comes early.
void RasterStore::Trim(std::size_t added) {
  std::error_code error;
  if (held >= 0) {
    held += static_cast<long long>(added);
    if (held <= static_cast<long long>(budget)) return;
  }
  struct Kept {
    fs::file_time_type used;
    std::uintmax_t bytes;
    fs::path path;
  };
  std::vector<Kept> kept;
  long long total = 0;
  // A younger temporary file may belong to another process that is still writing it.
  const auto stale = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    // Separate from `error`, which ends the walk: trouble with one entry only skips that entry.
    std::error_code e;
    if (it->path().extension() != SUFFIX) {
      // Left by a run that ended while writing.
      if (it->path().filename().string().find(std::string(SUFFIX) + ".tmp") != std::string::npos &&
          it->last_write_time(e) < stale && !e)
        fs::remove(it->path(), e);
      continue;
    }
    const std::uintmax_t bytes = it->file_size(e);
    const fs::file_time_type used = it->last_write_time(e);
    if (e) continue;
    kept.push_back({used, bytes, it->path()});
    total += static_cast<long long>(bytes);
  }
  held = total;
  if (held <= static_cast<long long>(budget)) return;
  // Down to three quarters, so that the next few pictures do not each start a trim.
  std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
  for (const Kept& k : kept) {
    // With a budget of 64 MiB, deleting stops once 48 MiB or less remain.
    if (held <= static_cast<long long>(budget / 4 * 3)) break;
    if (fs::remove(k.path, error)) held -= static_cast<long long>(k.bytes);
  }
}

}  // namespace Engine
