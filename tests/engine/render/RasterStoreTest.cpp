// Pictures kept on disk: given back pixel for pixel with their numbers, not at all once a file they
// depend on changed, and a damaged, foreign or unwritable file costs only drawing the picture again.
#include "engine/render/RasterStore.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/testing/InChild.h"

namespace fs = std::filesystem;
using Engine::RasterStore;

namespace {

struct RasterStoreFixture : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("karv_rasters_" + std::to_string(::getpid()));
  std::string folder = (dir / "rasters").string();
  void SetUp() override {
    Engine::ResetAll();
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::remove_all(dir);
    Engine::ResetAll();
  }

  // A w x h picture whose pixel (x, y) is `pixel(x, y)`.
  static cairo_surface_t* Picture(int w, int h, const std::function<std::uint32_t(int, int)>& pixel) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        reinterpret_cast<std::uint32_t*>(data + y * cairo_image_surface_get_stride(s))[x] = pixel(x, y);
    cairo_surface_mark_dirty(s);
    return s;
  }
  static bool SamePixels(cairo_surface_t* a, cairo_surface_t* b) {
    const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
    if (w != cairo_image_surface_get_width(b) || h != cairo_image_surface_get_height(b)) return false;
    for (int y = 0; y < h; ++y)
      if (std::memcmp(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a),
                      cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b), w * 4u) != 0)
        return false;
    return true;
  }
  std::vector<fs::path> Files() const {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
    return files;
  }
};

// A picture of that size, whatever numbers it was kept with.
RasterStore::Fits Sized(int width, int height) {
  return [=](int w, int h, const std::vector<std::int32_t>&) { return w == width && h == height; };
}

struct SurfaceOwner {
  cairo_surface_t* s;
  ~SurfaceOwner() {
    if (s) cairo_surface_destroy(s);
  }
};

}  // namespace

TEST_F(RasterStoreFixture, PicturesComeBackPixelForPixelWithTheirNumbers) {
  struct Case {
    const char* name;
    int w, h;
    std::function<std::uint32_t(int, int)> pixel;
  } cases[] = {
      {"one flat colour", 720, 40, [](int, int) { return 0xffe0703au; }},
      {"transparent", 3, 3, [](int, int) { return 0u; }},
      {"no two pixels alike", 97, 13,
       [](int x, int y) { return static_cast<std::uint32_t>(x * 2654435761u ^ y * 40503u); }},
      // Runs of one, two and three, across row ends.
      {"short runs", 5, 7,
       [](int x, int y) { return static_cast<std::uint32_t>(((y * 5 + x) / 3) % 2 ? 0xff000000u : 0x80402010u); }},
      {"a single pixel", 1, 1, [](int, int) { return 0x7f7f7f7fu; }},
  };
  RasterStore store;
  store.Use(folder);
  for (const Case& c : cases) {
    SurfaceOwner picture{Picture(c.w, c.h, c.pixel)};
    const std::vector<std::int32_t> numbers = {-2, 0, 7, 2147483647, -2147483647 - 1};
    ASSERT_TRUE(store.Store(std::string("key of ") + c.name, picture.s, numbers)) << c.name;
    RasterStore later;  // another run
    later.Use(folder);
    std::vector<std::int32_t> found;
    SurfaceOwner back{later.Find(std::string("key of ") + c.name, Sized(c.w, c.h), &found)};
    ASSERT_NE(back.s, nullptr) << c.name;
    EXPECT_TRUE(SamePixels(picture.s, back.s)) << c.name;
    EXPECT_EQ(found, numbers) << c.name;
  }
  SurfaceOwner none{store.Find("a key never stored", RasterStore::Exactly(1, 1))};
  EXPECT_EQ(none.s, nullptr);
  // Without a folder nothing is kept.
  RasterStore nowhere;
  SurfaceOwner flat{Picture(4, 4, [](int, int) { return 0xff00ff00u; })};
  EXPECT_FALSE(nowhere.Store("k", flat.s));
  SurfaceOwner missing{nowhere.Find("k", RasterStore::Exactly(4, 4))};
  EXPECT_EQ(missing.s, nullptr);
}

TEST_F(RasterStoreFixture, APictureHoldsOnlyWhileTheFilesItDependsOnAreUnchanged) {
  const std::string font = (dir / "font.otf").string(), absent = (dir / "absent.otf").string();
  std::ofstream(font) << "glyphs";
  RasterStore store;
  store.Use(folder);
  SurfaceOwner picture{Picture(8, 8, [](int x, int) { return x < 4 ? 0xff000000u : 0u; })};
  ASSERT_TRUE(store.Store("text", picture.s, {}, {font, absent}));
  SurfaceOwner same{store.Find("text", RasterStore::Exactly(8, 8))};
  EXPECT_NE(same.s, nullptr) << "unchanged, and the missing file still missing";

  struct timespec times[2] = {{0, UTIME_OMIT}, {1000000, 0}};  // a new modification time, same size
  ASSERT_EQ(::utimensat(AT_FDCWD, font.c_str(), times, 0), 0);
  SurfaceOwner touched{store.Find("text", RasterStore::Exactly(8, 8))};
  EXPECT_EQ(touched.s, nullptr) << "the font file changed";

  ASSERT_TRUE(store.Store("text", picture.s, {}, {font, absent}));
  std::ofstream(absent) << "installed since";
  SurfaceOwner installed{store.Find("text", RasterStore::Exactly(8, 8))};
  EXPECT_EQ(installed.s, nullptr) << "a file that was missing appeared";
}

TEST_F(RasterStoreFixture, ADamagedFileIsSaidOnceRemovedAndDrawnAgain) {
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
      {"a pixel flipped", [](std::string& b) { b[b.size() - 20] ^= 0x01; }},
      {"empty", [](std::string& b) { b.clear(); }},
      {"not a picture", [](std::string& b) { b = "<html>hello</html>"; }},
  };
  for (const Case& c : cases) {
    RasterStore store;
    store.Use(folder);
    SurfaceOwner picture{Picture(30, 30, [](int x, int y) { return static_cast<std::uint32_t>(x * y) | 0xff000000u; })};
    ASSERT_TRUE(store.Store("k", picture.s));
    ASSERT_EQ(Files().size(), 1u);
    const fs::path file = Files()[0];
    std::string bytes;
    {
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    c.damage(bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    Engine::LogCapture log;
    SurfaceOwner back{store.Find("k", RasterStore::Exactly(30, 30))};
    EXPECT_EQ(back.s, nullptr) << c.name;
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1) << c.name << "\n" << log.Dump();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "is damaged; it is drawn again")) << log.Dump();
    EXPECT_FALSE(fs::exists(file)) << c.name;
    // Drawn again and kept again, it serves.
    ASSERT_TRUE(store.Store("k", picture.s));
    SurfaceOwner again{store.Find("k", RasterStore::Exactly(30, 30))};
    ASSERT_NE(again.s, nullptr) << c.name;
    EXPECT_TRUE(SamePixels(picture.s, again.s)) << c.name;
    fs::remove_all(folder);
  }
}

TEST_F(RasterStoreFixture, APictureServesOnlyAtTheSizeAndWithTheNumbersItsKeyAsksFor) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> numbers;  // kept with the 6 x 5 picture
    RasterStore::Fits fits;
    bool serves;
  } cases[] = {
      {"its own size", {}, RasterStore::Exactly(6, 5), true},
      {"its own size and numbers", {3, -1}, Sized(6, 5), true},
      {"a pixel wider than asked for", {}, RasterStore::Exactly(7, 5), false},
      {"a pixel shorter", {}, RasterStore::Exactly(6, 4), false},
      {"numbers where a sprite keeps none", {3}, RasterStore::Exactly(6, 5), false},
  };
  SurfaceOwner picture{Picture(6, 5, [](int x, int y) { return static_cast<std::uint32_t>(x + 7 * y) | 0xff000000u; })};
  for (const Case& c : cases) {
    RasterStore store;
    store.Use(folder);
    ASSERT_TRUE(store.Store("k", picture.s, c.numbers));
    int asked = 0;
    const RasterStore::Fits watched = [&](int w, int h, const std::vector<std::int32_t>& numbers) {
      ++asked;
      EXPECT_EQ(w, 6) << c.name;
      EXPECT_EQ(h, 5) << c.name;
      EXPECT_EQ(numbers, c.numbers) << c.name;
      return c.fits(w, h, numbers);
    };
    Engine::LogCapture log;
    SurfaceOwner back{store.Find("k", watched)};
    EXPECT_EQ(asked, 1) << c.name;
    EXPECT_EQ(back.s != nullptr, c.serves) << c.name;
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), c.serves ? 0 : 1) << c.name << "\n" << log.Dump();
    EXPECT_EQ(Files().size(), c.serves ? 1u : 0u) << c.name << ": a picture that does not fit is removed";
    fs::remove_all(folder);
  }
}

TEST_F(RasterStoreFixture, TheFolderKeepsToItsBudgetAndThePicturesUsedLastStay) {
  RasterStore store;
  store.Use(folder);
  // Noise does not shrink: each picture takes a little over 40 KB; the budget holds five.
  SurfaceOwner noise{
      Picture(100, 100, [](int x, int y) { return static_cast<std::uint32_t>(x * 2654435761u + y * 97u); })};
  store.SetBudget(220 * 1000);
  // Four written an hour apart, oldest first (the file just written is set back in time).
  const auto now = fs::file_time_type::clock::now();
  int hoursAgo = 4;
  for (const char* name : {"first", "second", "third", "fourth"}) {
    ASSERT_TRUE(store.Store(name, noise.s));
    for (const fs::path& f : Files())
      if (fs::last_write_time(f) > now - std::chrono::minutes(1))
        fs::last_write_time(f, now - std::chrono::hours(hoursAgo));
    --hoursAgo;
  }
  SurfaceOwner used{store.Find("first", RasterStore::Exactly(100, 100))};  // used again now
  ASSERT_NE(used.s, nullptr);
  ASSERT_TRUE(store.Store("fifth", noise.s));
  ASSERT_TRUE(store.Store("sixth", noise.s));  // over the budget: trimmed

  std::uintmax_t total = 0;
  for (const fs::path& f : Files()) total += fs::file_size(f);
  EXPECT_LE(total, 220u * 1000);
  struct Expect {
    const char* name;
    bool kept;
  } expected[] = {{"first", true},  {"second", false}, {"third", false},
                  {"fourth", true}, {"fifth", true},   {"sixth", true}};
  for (const Expect& e : expected) {
    SurfaceOwner back{store.Find(e.name, RasterStore::Exactly(100, 100))};
    EXPECT_EQ(back.s != nullptr, e.kept) << e.name;
  }
}

TEST_F(RasterStoreFixture, HalfWrittenFilesOfARunThatEndedAreClearedOnceOld) {
  fs::create_directories(folder);
  const fs::path old = fs::path(folder) / "00000000000000aa.raster.tmp4242";
  const fs::path fresh = fs::path(folder) / "00000000000000bb.raster.tmp4343";  // perhaps being written now
  std::ofstream(old) << "half";
  std::ofstream(fresh) << "half";
  fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(2));
  RasterStore store;
  store.Use(folder);
  SurfaceOwner picture{Picture(4, 4, [](int, int) { return 0xffffffffu; })};
  ASSERT_TRUE(store.Store("a", picture.s));
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(fresh));
}

TEST_F(RasterStoreFixture, AFolderThatCannotBeWrittenIsSaidOnceAndNothingElseChanges) {
  std::ofstream(folder) << "a file where the folder should be";
  RasterStore store;
  store.Use(folder);
  SurfaceOwner picture{Picture(4, 4, [](int, int) { return 0xffffffffu; })};
  Engine::LogCapture log;
  EXPECT_FALSE(store.Store("a", picture.s));
  EXPECT_FALSE(store.Store("b", picture.s));
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1) << log.Dump();
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Pictures cannot be kept in")) << log.Dump();
  SurfaceOwner back{store.Find("a", RasterStore::Exactly(4, 4))};
  EXPECT_EQ(back.s, nullptr);
}

TEST_F(RasterStoreFixture, AFifoADeviceOrALinkInPlaceOfAPictureIsDrawnAgainWithoutWaiting) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> put;
  } cases[] = {
      {"a FIFO", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
      {"a link to a FIFO",
       [this](const fs::path& at) {
         ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
         fs::create_symlink(dir / "pipe", at);
       }},
      {"a link to /dev/urandom", [](const fs::path& at) { fs::create_symlink("/dev/urandom", at); }},
      {"a link to /dev/zero", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); }},
      {"a link to a picture kept elsewhere",
       [this](const fs::path& at) {
         fs::rename(at.string() + ".kept", dir / "elsewhere.raster");
         fs::create_symlink(dir / "elsewhere.raster", at);
       }},
  };
  SurfaceOwner picture{Picture(6, 5, [](int x, int) { return x < 3 ? 0xff102030u : 0u; })};
  for (const Case& c : cases) {
    RasterStore store;
    store.Use(folder);
    ASSERT_TRUE(store.Store("k", picture.s));
    ASSERT_EQ(Files().size(), 1u);
    const fs::path file = Files()[0];
    fs::rename(file, file.string() + ".kept");
    c.put(file);
    // In a child, so that an open that waits or a read that never ends fails the test instead of
    // hanging it.
    const int failed = Engine::InChild([&] {
      Engine::LogCapture log;
      cairo_surface_t* back = store.Find("k", RasterStore::Exactly(6, 5));
      int failures = back ? 1 : 0;
      if (back) cairo_surface_destroy(back);
      if (log.Count(Engine::LogLevel::Warning) != 1 || !log.Contains(Engine::LogLevel::Warning, "is damaged"))
        failures |= 2;
      return failures;
    });
    EXPECT_EQ(failed, 0) << c.name << " (1: believed, 2: not said once, 142: hung)";
    EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << c.name << ": what was in its place is gone";
    EXPECT_TRUE(fs::exists(dir / "elsewhere.raster") || std::string(c.name) != "a link to a picture kept elsewhere")
        << "what a link led to stays";
    fs::remove_all(folder);
    fs::remove(dir / "pipe");
    fs::remove(dir / "elsewhere.raster");
  }
}

TEST_F(RasterStoreFixture, AFifoInPlaceOfTheFileBeingWrittenDoesNotStopTheWrite) {
  RasterStore store;
  store.Use(folder);
  SurfaceOwner picture{Picture(4, 4, [](int, int) { return 0xff00ff00u; })};
  ASSERT_TRUE(store.Store("k", picture.s));
  const fs::path file = Files()[0];
  fs::remove(file);
  const int failed = Engine::InChild([&] {
    // The name this process writes the picture under before it takes its place.
    if (::mkfifo((file.string() + ".tmp" + std::to_string(::getpid())).c_str(), 0600) != 0) return 3;
    if (!store.Store("k", picture.s)) return 1;
    SurfaceOwner back{store.Find("k", RasterStore::Exactly(4, 4))};
    return back.s && SamePixels(back.s, picture.s) ? 0 : 2;
  });
  EXPECT_EQ(failed, 0) << "(1: not written, 2: not read back, 142: hung)";
  EXPECT_EQ(Files(), std::vector<fs::path>{file}) << "nothing left beside the picture";
}
