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

namespace fs = std::filesystem;
using Engine::RasterStore;

namespace {

// Gives each test an empty directory named after the process, so that test programs running side
// by side do not share files. The store's own folder inside it is deliberately not created: one
// test puts a plain file at that path, and others rely on the store to make it.
struct RasterStoreFixture : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("karv_rasters_" + std::to_string(::getpid()));
  std::string folder = (dir / "rasters").string();
  void SetUp() override {
    Engine::ResetAll();
    // A run that was killed never reached TearDown, and a later process may get the same id, so
    // leftovers are cleared first.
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
    // Cairo asks for a flush before the pixels are touched directly and for mark_dirty afterwards,
    // so that it does not go on using stale content.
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
  // The folder must exist by now, because directory_iterator throws otherwise. The order of the
  // paths is unspecified, so callers index the result only when it holds one file.
  std::vector<fs::path> Files() const {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder)) files.push_back(e.path());
    return files;
  }
};

// Takes over one reference to a surface and drops it at the end of the scope, even when an ASSERT
// leaves the test early. Null is allowed, as Find returns it for a miss. Do not copy an owner:
// both copies would destroy the same surface.
struct SurfaceOwner {
  cairo_surface_t* s;
  ~SurfaceOwner() {
    if (s) cairo_surface_destroy(s);
  }
};

}  // namespace

TEST_F(RasterStoreFixture, PicturesComeBackPixelForPixelWithTheirNumbers) {
  // The pictures range from one long run of equal pixels to none at all. In "short runs" the
  // pixels change every three, counted across rows: row 0 is three of one colour and two of the
  // other, and row 1 begins with the third of that second run, then three and one.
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
    // Zero, a negative and both ends of the 32-bit range. The lowest value is written as a
    // subtraction because 2147483648 does not fit a 32-bit int.
    const std::vector<std::int32_t> numbers = {-2, 0, 7, 2147483647, -2147483647 - 1};
    ASSERT_TRUE(store.Store(std::string("key of ") + c.name, picture.s, numbers)) << c.name;
    RasterStore later;  // another run
    // This store shares nothing with the first but the folder, so whatever it finds was read from
    // disk.
    later.Use(folder);
    std::vector<std::int32_t> found;
    SurfaceOwner back{later.Find(std::string("key of ") + c.name, &found)};
    ASSERT_NE(back.s, nullptr) << c.name;
    EXPECT_TRUE(SamePixels(picture.s, back.s)) << c.name;
    EXPECT_EQ(found, numbers) << c.name;
  }
  SurfaceOwner none{store.Find("a key never stored")};
  EXPECT_EQ(none.s, nullptr);
  // Without a folder nothing is kept.
  RasterStore nowhere;
  SurfaceOwner flat{Picture(4, 4, [](int, int) { return 0xff00ff00u; })};
  EXPECT_FALSE(nowhere.Store("k", flat.s));
  SurfaceOwner missing{nowhere.Find("k")};
  EXPECT_EQ(missing.s, nullptr);
}

TEST_F(RasterStoreFixture, APictureHoldsOnlyWhileTheFilesItDependsOnAreUnchanged) {
  const std::string font = (dir / "font.otf").string(), absent = (dir / "absent.otf").string();
  std::ofstream(font) << "glyphs";
  RasterStore store;
  store.Use(folder);
  SurfaceOwner picture{Picture(8, 8, [](int x, int) { return x < 4 ? 0xff000000u : 0u; })};
  // The absent file is listed on purpose: that it is missing is part of the state the picture
  // depends on.
  ASSERT_TRUE(store.Store("text", picture.s, {}, {font, absent}));
  SurfaceOwner same{store.Find("text")};
  EXPECT_NE(same.s, nullptr) << "unchanged, and the missing file still missing";

  // The first entry leaves the access time alone; the second sets the modification time to
  // 1,000,000 seconds after the epoch. The content stays the same six bytes, so a check of the
  // size alone would miss the change.
  struct timespec times[2] = {{0, UTIME_OMIT}, {1000000, 0}};  // a new modification time, same size
  ASSERT_EQ(::utimensat(AT_FDCWD, font.c_str(), times, 0), 0);
  SurfaceOwner touched{store.Find("text")};
  EXPECT_EQ(touched.s, nullptr) << "the font file changed";

  // Storing under the same key again records the font's new time, so the next miss can only come
  // from the file that appears.
  ASSERT_TRUE(store.Store("text", picture.s, {}, {font, absent}));
  std::ofstream(absent) << "installed since";
  SurfaceOwner installed{store.Find("text")};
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
    // Exactly one file makes Files()[0] the right one to damage. This holds in each round because
    // the folder is removed at the end of the previous one.
    ASSERT_EQ(Files().size(), 1u);
    const fs::path file = Files()[0];
    std::string bytes;
    {
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    c.damage(bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    // Capturing starts after the damage is done, so the single warning counted below comes from
    // Find.
    Engine::LogCapture log;
    SurfaceOwner back{store.Find("k")};
    EXPECT_EQ(back.s, nullptr) << c.name;
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1) << c.name << "\n" << log.Dump();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "is damaged; it is drawn again")) << log.Dump();
    EXPECT_FALSE(fs::exists(file)) << c.name;
    // Drawn again and kept again, it serves.
    ASSERT_TRUE(store.Store("k", picture.s));
    SurfaceOwner again{store.Find("k")};
    ASSERT_NE(again.s, nullptr) << c.name;
    EXPECT_TRUE(SamePixels(picture.s, again.s)) << c.name;
    fs::remove_all(folder);
  }
}

TEST_F(RasterStoreFixture, TheFolderKeepsToItsBudgetAndThePicturesUsedLastStay) {
  RasterStore store;
  store.Use(folder);
  // Noise does not shrink: each picture takes a little over 40 KB; the budget holds five.
  SurfaceOwner noise{
      Picture(100, 100, [](int x, int y) { return static_cast<std::uint32_t>(x * 2654435761u + y * 97u); })};
  // The pixels alone are 100 * 100 * 4 = 40,000 bytes, so five pictures take a little over 200,000
  // and the sixth passes 220,000.
  store.SetBudget(220 * 1000);
  // Four written an hour apart, oldest first (the file just written is set back in time).
  const auto now = fs::file_time_type::clock::now();
  int hoursAgo = 4;
  for (const char* name : {"first", "second", "third", "fourth"}) {
    ASSERT_TRUE(store.Store(name, noise.s));
    // Only the file just written is younger than a minute; the others already lie hours back and
    // keep their times. "first" ends up four hours old and "fourth" one hour.
    for (const fs::path& f : Files())
      if (fs::last_write_time(f) > now - std::chrono::minutes(1))
        fs::last_write_time(f, now - std::chrono::hours(hoursAgo));
    --hoursAgo;
  }
  // By its writing time "first" would be the first to go. It is expected to stay, so Find has to
  // renew the time by which files are ranked.
  SurfaceOwner used{store.Find("first")};  // used again now
  ASSERT_NE(used.s, nullptr);
  ASSERT_TRUE(store.Store("fifth", noise.s));
  ASSERT_TRUE(store.Store("sixth", noise.s));  // over the budget: trimmed

  std::uintmax_t total = 0;
  for (const fs::path& f : Files()) total += fs::file_size(f);
  EXPECT_LE(total, 220u * 1000);
  // Dropping one picture would already bring the total under the budget, yet two are expected to
  // be gone: trimming goes on below the limit, taking the two used longest ago.
  struct Expect {
    const char* name;
    bool kept;
  } expected[] = {{"first", true},  {"second", false}, {"third", false},
                  {"fourth", true}, {"fifth", true},   {"sixth", true}};
  for (const Expect& e : expected) {
    SurfaceOwner back{store.Find(e.name)};
    EXPECT_EQ(back.s != nullptr, e.kept) << e.name;
  }
}

TEST_F(RasterStoreFixture, HalfWrittenFilesOfARunThatEndedAreClearedOnceOld) {
  fs::create_directories(folder);
  const fs::path old = fs::path(folder) / "00000000000000aa.raster.tmp4242";
  const fs::path fresh = fs::path(folder) / "00000000000000bb.raster.tmp4343";  // perhaps being written now
  std::ofstream(old) << "half";
  std::ofstream(fresh) << "half";
  // Age is what separates the two leftovers: this one is two hours old, while the other keeps the
  // present time and must survive, as another process could still be writing it.
  fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(2));
  RasterStore store;
  store.Use(folder);
  SurfaceOwner picture{Picture(4, 4, [](int, int) { return 0xffffffffu; })};
  ASSERT_TRUE(store.Store("a", picture.s));
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(fresh));
}

TEST_F(RasterStoreFixture, AFolderThatCannotBeWrittenIsSaidOnceAndNothingElseChanges) {
  // A plain file at this path makes creating the folder fail for any user, whereas write
  // permissions would not stop root.
  std::ofstream(folder) << "a file where the folder should be";
  RasterStore store;
  store.Use(folder);
  SurfaceOwner picture{Picture(4, 4, [](int, int) { return 0xffffffffu; })};
  Engine::LogCapture log;
  EXPECT_FALSE(store.Store("a", picture.s));
  // A different key fails for the same reason, so the single warning below belongs to the store
  // and not to each picture.
  EXPECT_FALSE(store.Store("b", picture.s));
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1) << log.Dump();
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Pictures cannot be kept in")) << log.Dump();
  SurfaceOwner back{store.Find("a")};
  EXPECT_EQ(back.s, nullptr);
}
