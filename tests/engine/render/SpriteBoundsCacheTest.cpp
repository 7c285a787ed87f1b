// Sprite bounds kept on disk: given back exactly for the content they were measured on, measured
// again once the picture changes, and a damaged or hostile file costs only the damaged entries.
#include "engine/render/SpriteBoundsCache.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/testing/InChild.h"
#include "engine/testing/TempDir.h"

namespace fs = std::filesystem;
using Engine::Rect;
using Engine::SpriteBoundsCache;

namespace {

// The temporary directory serves both as the asset root, so "art/a.svg" names a file written here,
// and as the home of the cache file. The tests can therefore edit the pictures and the cache
// independently.
struct BoundsCacheFixture : ::testing::Test {
  Engine::TempDir temp{"karv-bounds"};
  fs::path dir = temp.Path();
  std::string file = (dir / "sprite-bounds.cache").string();
  void SetUp() override {
    Engine::ResetAll();
    fs::create_directories(dir / "art");
    Engine::Assets::SetRoot(dir.string());
    // The two texts differ because entries are tied to the content of the picture; with equal
    // texts a mix-up between the files could go unnoticed.
    Write("art/a.svg", "<svg>first</svg>");
    Write("art/b.svg", "<svg>other</svg>");
  }
  void TearDown() override { Engine::ResetAll(); }
  // Replaces the whole file. The temporary stream closes at the end of the statement, so the new
  // text is on disk before the next call reads it.
  void Write(const std::string& relative, const std::string& text) { std::ofstream(dir / relative) << text; }
  // Counts a last line without a newline too, and gives 0 for an empty file as well as for one
  // that does not exist.
  int Lines() const {
    std::ifstream in(file);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) ++n;
    return n;
  }
  std::string Text() const {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Exact equality without a tolerance, since the cache has to give back the very same floats.
  // Unlike ExpectSame it reports through its result, which the child process below needs.
  static bool Same(Rect a, Rect b) { return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height; }
  static void ExpectSame(Rect a, Rect b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
  }
};

}  // namespace

TEST_F(BoundsCacheFixture, BoundsComeBackExactlyInALaterRunUntilThePictureChanges) {
  // 100 / 3 has no finite decimal form, so these bounds come back equal only if the file keeps
  // enough digits for each float.
  const Rect door(216.125f, 100.0f / 3.0f, 238, 271.003906f), whole(0, 0, 720, 1280);
  {
    // The inner scope ends this cache's life before the next one reads the file, as the end of a
    // run would.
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
  // The file is cached whole and for Door, but neither entry may answer for another element.
  EXPECT_FALSE(later.Find("art/a.svg#Other", found));

  // Only the picture's content changes, not its name, so the miss below shows that an entry is
  // matched by content too.
  Write("art/a.svg", "<svg>edited</svg>");
  SpriteBoundsCache edited;
  edited.Use(file);
  EXPECT_FALSE(edited.Find("art/a.svg#Door", found));
  EXPECT_TRUE(edited.Find("art/b.svg#Knob", found)) << "an unchanged file keeps its entries";
  // Measured anew, the new bounds win over the old line.
  edited.Store("art/a.svg#Door", Rect(5, 6, 7, 8));
  // A new cache reads both Door lines or their replacement from disk, so this checks what a later
  // run would believe, not what the storing object remembers.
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
  const std::string tag = SpriteBoundsCache::MEASURE;
  // Appended after the good line, these make four damaged lines: a hash that is not hexadecimal, a
  // bound that is not a number, a line without fields, and one that ends before its last two
  // bounds.
  std::ofstream(file, std::ios::app) << tag << "\tnothex\tart/a.svg\tX\t1\t2\t3\t4\n"
                                     << tag << "\t00000000000000ff\tart/a.svg\tY\t1\tnan\t3\t4\n"
                                     << "garbage\n"
                                     << tag << "\t00000000000000ff\tart/a.svg\tZ\t1\t2";  // cut off mid-line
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
  // One line left shows that the reading above rewrote the file, not merely that it skipped the
  // damage.
  EXPECT_EQ(Lines(), 1);
}

TEST_F(BoundsCacheFixture, BoundsOfAnEarlierMeasureAreMeasuredAgainWithoutAWord) {
  Rect found;
  {
    SpriteBoundsCache cache;
    cache.Use(file);
    ASSERT_FALSE(cache.Find("art/a.svg#Door", found));  // reads the file's hash
    cache.Store("art/a.svg#Door", Rect(1, 2, 3, 4));
  }
  // The same line as an earlier measure wrote it, under its tag.
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  in.close();
  // Guards the edit below, which takes everything up to the first tab to be the tag.
  ASSERT_TRUE(line.starts_with(std::string(SpriteBoundsCache::MEASURE) + "\t")) << line;
  // Keeping the line from its first tab on swaps the tag and nothing else. The tag written here
  // must stay different from MEASURE, or the line would count as a current one.
  std::ofstream(file) << "B" << line.substr(line.find('\t')) << "\n";
  Engine::LogCapture log;
  SpriteBoundsCache cache;
  cache.Use(file);
  EXPECT_FALSE(cache.Find("art/a.svg#Door", found)) << "measured again";
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0) << log.Dump();
  EXPECT_EQ(Lines(), 0) << "the earlier figures are gone from the file";
}

TEST_F(BoundsCacheFixture, LinesOfPicturesMeasuredAgainDoNotPileUp) {
  {
    SpriteBoundsCache cache;
    cache.Use(file);
    cache.Store("art/b.svg#Knob", Rect(1, 2, 3, 4));
    // A picture edited and measured again and again leaves a line each time.
    for (int i = 0; i < 300; ++i) {
      // New text in each round makes the Door line of the round before useless, while the Knob
      // line stays valid throughout.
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
  // The last round stored i = 299, so the newest of the Door lines has to win.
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
  // A picture that cannot be read has no content to tie bounds to, so Store must not even create
  // the file.
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(BoundsCacheFixture, AFifoADeviceOrALinkInPlaceOfTheFileIsSetAsideWithoutWaiting) {
  // Each case puts something other than a regular file at the cache's path. Opening a FIFO to read
  // can wait forever for a writer, and the two devices never reach an end.
  struct Case {
    const char* name;
    std::function<void(const std::string&)> put;
  } cases[] = {
      {"a FIFO", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
      {"a link to a FIFO",
       [this](const std::string& at) {
         ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
         fs::create_symlink(dir / "pipe", at);
       }},
      {"a link to /dev/urandom", [](const std::string& at) { fs::create_symlink("/dev/urandom", at); }},
      {"a link to /dev/zero", [](const std::string& at) { fs::create_symlink("/dev/zero", at); }},
      {"a folder", [](const std::string& at) { fs::create_directory(at); }},
  };
  for (const Case& c : cases) {
    c.put(file);
    // In a child, so that a read that waits or never ends fails the test instead of hanging it.
    const int failed = Engine::InChild([&] {
      Engine::LogCapture log;
      SpriteBoundsCache cache;
      cache.Use(file);
      Rect found;
      // A failed EXPECT in the child would not be counted by the parent, so the outcome travels
      // back as bits of the result: 5, for instance, means that bounds were believed and the file
      // was not rebuilt.
      int failures = cache.Find("art/a.svg#Door", found) ? 1 : 0;
      if (log.Count(Engine::LogLevel::Warning) != 1 || !log.Contains(Engine::LogLevel::Warning, "set aside"))
        failures |= 2;
      cache.Store("art/a.svg#Door", Rect(1, 2, 3, 4));  // measured again, kept anew
      SpriteBoundsCache later;
      later.Use(file);
      if (!later.Find("art/a.svg#Door", found) || !Same(found, Rect(1, 2, 3, 4))) failures |= 4;
      return failures;
    });
    EXPECT_EQ(failed, 0) << c.name << " (1: believed, 2: not said once, 4: not rebuilt, 142: hung)";
    // symlink_status looks at the entry itself, so a link left in place does not pass as a regular
    // file even if it leads to one.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << c.name;
    fs::file_status aside = fs::symlink_status(file + ".damaged");
    EXPECT_TRUE(fs::exists(aside)) << c.name << ": set aside, not removed";
    // Removing a link leaves its target alone, so the devices are not touched. The pipe exists in
    // only one case, and fs::remove simply returns false when there is nothing to remove.
    fs::remove_all(file);
    fs::remove_all(file + ".damaged");
    fs::remove(dir / "pipe");
  }
}

TEST_F(BoundsCacheFixture, AFileLargerThanAnyCacheIsSetAsideAndRebuilt) {
  {
    SpriteBoundsCache cache;
    cache.Use(file);
    cache.Store("art/a.svg#Door", Rect(1, 2, 3, 4));
  }
  // A good line, then nothing but zeros up to one byte past the cap (sparse: no disk is used).
  fs::resize_file(file, SpriteBoundsCache::MAX_FILE_BYTES + 1);
  Engine::LogCapture log;
  SpriteBoundsCache cache;
  cache.Use(file);
  Rect found;
  EXPECT_FALSE(cache.Find("art/a.svg#Door", found)) << "nothing of a file past the cap is read";
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1) << log.Dump();
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "is too large")) << log.Dump();
  // The unchanged size shows that the large file was moved aside whole, not cut down.
  EXPECT_EQ(fs::file_size(file + ".damaged"), SpriteBoundsCache::MAX_FILE_BYTES + 1);
  cache.Store("art/a.svg#Door", Rect(1, 2, 3, 4));
  SpriteBoundsCache later;
  later.Use(file);
  ASSERT_TRUE(later.Find("art/a.svg#Door", found));
  ExpectSame(found, Rect(1, 2, 3, 4));
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1) << log.Dump();
}

TEST_F(BoundsCacheFixture, AWellFormedLineThatWasChangedIsDamageNotBounds) {
  // Each replacement is as long as the text it replaces and leaves every field well formed, so
  // neither the length nor the parsing of the line can give the change away.
  struct Case {
    const char* name;
    const char* from;
    const char* to;
    const char* sprite;  // the entry the changed line now names
  } cases[] = {
      {"one digit of the bounds", "216.125", "716.125", "art/a.svg#Door"},
      {"the element", "\tDoor\t", "\tSign\t", "art/a.svg#Sign"},
      {"the picture", "art/a.svg\tDoor", "art/b.svg\tDoor", "art/b.svg#Door"},
  };
  for (const Case& c : cases) {
    {
      SpriteBoundsCache cache;
      cache.Use(file);
      cache.Store("art/a.svg#Door", Rect(216.125f, 30, 238, 271));
      cache.Store("art/b.svg#Knob", Rect(1, 2, 3, 4));
    }
    std::string text = Text();
    const std::size_t at = text.find(c.from);
    // If the cache ever writes its lines differently, the test stops here instead of passing with
    // nothing changed.
    ASSERT_NE(at, std::string::npos) << c.name << "\n" << text;
    text.replace(at, std::strlen(c.from), c.to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

    Engine::LogCapture log;
    SpriteBoundsCache cache;
    cache.Use(file);
    Rect found;
    // Asks for the name the line carries now, since that is where wrong bounds would surface; the
    // check after it asks for the name it was stored under.
    EXPECT_FALSE(cache.Find(c.sprite, found)) << c.name << ": believed " << found.x;
    EXPECT_FALSE(cache.Find("art/a.svg#Door", found)) << c.name;
    EXPECT_TRUE(cache.Find("art/b.svg#Knob", found)) << c.name << ": the other line still serves";
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1) << c.name << "\n" << log.Dump();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "had 1 damaged lines")) << c.name << "\n" << log.Dump();
    EXPECT_EQ(Lines(), 1) << c.name << ": rebuilt without the changed line";
    // Starts the next case without a cache file, so that its counts of warnings and lines are its
    // own.
    fs::remove(file);
  }
}
