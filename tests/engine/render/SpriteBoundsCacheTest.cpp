// Sprite bounds kept on disk: given back exactly for the content they were measured on, measured
// again once the picture changes, and a damaged file costs only the damaged entries.
#include "engine/render/SpriteBoundsCache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"

namespace fs = std::filesystem;
using Engine::Rect;
using Engine::SpriteBoundsCache;

namespace {

struct BoundsCacheFixture : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("karv_bounds_" + std::to_string(::getpid()));
  std::string file = (dir / "sprite-bounds.cache").string();
  void SetUp() override {
    Engine::ResetAll();
    fs::create_directories(dir / "art");
    Engine::Assets::SetRoot(dir.string());
    Write("art/a.svg", "<svg>first</svg>");
    Write("art/b.svg", "<svg>other</svg>");
  }
  void TearDown() override {
    fs::remove_all(dir);
    Engine::ResetAll();
  }
  void Write(const std::string& relative, const std::string& text) { std::ofstream(dir / relative) << text; }
  int Lines() const {
    std::ifstream in(file);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) ++n;
    return n;
  }
  static void ExpectSame(Rect a, Rect b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
  }
};

}  // namespace

TEST_F(BoundsCacheFixture, BoundsComeBackExactlyInALaterRunUntilThePictureChanges) {
  const Rect door(216.125f, 100.0f / 3.0f, 238, 271.003906f), whole(0, 0, 720, 1280);
  {
    SpriteBoundsCache cache;
    cache.Use(file);
    Rect found;
    EXPECT_FALSE(cache.Find("art/a.svg#Door", found));
    cache.Store("art/a.svg#Door", door);
    cache.Store("art/a.svg", whole);
    cache.Store("art/b.svg#Knob", Rect(1, 2, 3, 4));
  }
  SpriteBoundsCache later;
  later.Use(file);
  Rect found;
  ASSERT_TRUE(later.Find("art/a.svg#Door", found));
  ExpectSame(found, door);
  ASSERT_TRUE(later.Find("art/a.svg", found));
  ExpectSame(found, whole);
  EXPECT_FALSE(later.Find("art/a.svg#Other", found));

  Write("art/a.svg", "<svg>edited</svg>");
  SpriteBoundsCache edited;
  edited.Use(file);
  EXPECT_FALSE(edited.Find("art/a.svg#Door", found));
  EXPECT_TRUE(edited.Find("art/b.svg#Knob", found)) << "an unchanged file keeps its entries";
  // Measured anew, the new bounds win over the old line.
  edited.Store("art/a.svg#Door", Rect(5, 6, 7, 8));
  SpriteBoundsCache again;
  again.Use(file);
  ASSERT_TRUE(again.Find("art/a.svg#Door", found));
  ExpectSame(found, Rect(5, 6, 7, 8));
}

TEST_F(BoundsCacheFixture, DamagedLinesAreSkippedWithAWarningAndTheRestServes) {
  {
    SpriteBoundsCache cache;
    cache.Use(file);
    cache.Store("art/a.svg#Door", Rect(1, 2, 3, 4));
  }
  std::ofstream(file, std::ios::app) << "B\tnothex\tart/a.svg\tX\t1\t2\t3\t4\n"
                                     << "B\t00000000000000ff\tart/a.svg\tY\t1\tnan\t3\t4\n"
                                     << "garbage\n"
                                     << "B\t00000000000000ff\tart/a.svg\tZ\t1\t2";  // cut off mid-line
  Engine::LogCapture log;
  SpriteBoundsCache cache;
  cache.Use(file);
  Rect found;
  ASSERT_TRUE(cache.Find("art/a.svg#Door", found));
  ExpectSame(found, Rect(1, 2, 3, 4));
  EXPECT_FALSE(cache.Find("art/a.svg#Z", found));
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "had 4 damaged lines")) << log.Dump();

  // The file was mended: read again, it holds just the good line and says nothing.
  log.Clear();
  SpriteBoundsCache mended;
  mended.Use(file);
  ASSERT_TRUE(mended.Find("art/a.svg#Door", found));
  ExpectSame(found, Rect(1, 2, 3, 4));
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0) << log.Dump();
  EXPECT_EQ(Lines(), 1);
}

TEST_F(BoundsCacheFixture, LinesOfPicturesMeasuredAgainDoNotPileUp) {
  {
    SpriteBoundsCache cache;
    cache.Use(file);
    cache.Store("art/b.svg#Knob", Rect(1, 2, 3, 4));
    // A picture edited and measured again and again leaves a line each time.
    for (int i = 0; i < 300; ++i) {
      Write("art/a.svg", "<svg>" + std::to_string(i) + "</svg>");
      cache.Clear();
      cache.Use(file);
      cache.Store("art/a.svg#Door", Rect(static_cast<float>(i), 0, 1, 1));
    }
  }
  // Read once past the spare lines, the file was written anew with the two live entries.
  EXPECT_LT(Lines(), 300 - 256 + 3);
  SpriteBoundsCache later;
  later.Use(file);
  Rect found;
  ASSERT_TRUE(later.Find("art/a.svg#Door", found));
  ExpectSame(found, Rect(299, 0, 1, 1));
  EXPECT_TRUE(later.Find("art/b.svg#Knob", found));
}

TEST_F(BoundsCacheFixture, WithoutAFileOrForAMissingPictureNothingIsKept) {
  SpriteBoundsCache memory;
  memory.Use("");
  memory.Store("art/a.svg#Door", Rect(1, 2, 3, 4));
  Rect found;
  EXPECT_FALSE(memory.Find("art/a.svg#Door", found));

  Engine::LogCapture log;  // the missing picture is said by the reader
  SpriteBoundsCache cache;
  cache.Use(file);
  cache.Store("art/missing.svg#Door", Rect(1, 2, 3, 4));
  EXPECT_FALSE(cache.Find("art/missing.svg#Door", found));
  EXPECT_FALSE(fs::exists(file));
}
