// What the real executable loads and how it treats the sound device at start and quit: the stacks
// the first frame does not need stay unloaded, and sound is there where a device exists.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/scenarios/Process.h"

namespace fs = std::filesystem;

namespace {

struct StartupDir {
  fs::path dir = fs::temp_directory_path() / ("karv_startup_" + std::to_string(::getpid()));
  StartupDir() {
    fs::create_directories(dir);
    std::ofstream(dir / "quit.txt") << "quit\n";
    std::ofstream(dir / "shot.txt") << "shot " << (dir / "first.png").string() << "\nquit\n";
  }
  ~StartupDir() { fs::remove_all(dir); }
  std::vector<std::string> Args(std::vector<std::string> args) const {
    args.insert(args.begin(), PAINT_ESCAPE_EXE);
    // The demo scene: the title asks the statistics server at once, which loads the HTTP stack.
    for (const char* a : {"--scene", "Demo", "--data-dir", "", "--assets", KARV_ASSETS_DIR}) args.push_back(a);
    args[args.size() - 3] = (dir / "data").string();
    return args;
  }
};

// The libraries the dynamic loader reports opening (LD_DEBUG=files).
bool Loaded(const ProcessResult& r, const std::string& soname) {
  return r.errors.find("file=" + soname) != std::string::npos;
}

}  // namespace

TEST(Startup, NeitherHelpNorAHeadlessRunLoadsTheWindowSoundOrHttpStacks) {
  StartupDir d;
  const std::vector<std::vector<std::string>> runs = {
      {"--help"},
      {"--headless", "--script", (d.dir / "quit.txt").string()},
      {"--headless", "--script", (d.dir / "shot.txt").string()},
  };
  for (const auto& run : runs) {
    ProcessResult r = RunProcess(d.Args(run), {"LD_DEBUG=files"});
    ASSERT_EQ(r.exitCode, 0) << run[0] << "\n" << r.errors;
    // The loader does report what it opens.
    EXPECT_TRUE(Loaded(r, "libstdc++.so.6")) << run.back();
    for (const char* soname : {"libSDL2-2.0.so.0", "libSDL2_mixer-2.0.so.0", "libcurl.so.4", "libssl.so.3"}) {
      EXPECT_FALSE(Loaded(r, soname)) << run.back() << " loaded " << soname;
    }
  }
}

// The drawing stack comes when something is drawn: not for the usage text nor an argument error,
// and all of it for a screenshot.
TEST(Startup, TheDrawingStackIsLoadedForTheFirstPictureOnly) {
  StartupDir d;
  const char* drawing[] = {"libcairo.so.2",    "libpango-1.0.so.0",  "libpangocairo-1.0.so.0", "librsvg-2.so.2",
                           "libglib-2.0.so.0", "libfontconfig.so.1", "libpng16.so.16"};
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    bool draws;
  };
  const Case cases[] = {
      {{"--help"}, 0, false},
      {{"--size", "wide"}, 2, false},
      {{"--headless", "--script", (d.dir / "shot.txt").string()}, 0, true},
  };
  for (const Case& c : cases) {
    ProcessResult r = RunProcess(d.Args(c.args), {"LD_DEBUG=files"});
    ASSERT_EQ(r.exitCode, c.exitCode) << c.args[0] << "\n" << r.errors;
    for (const char* soname : drawing) EXPECT_EQ(Loaded(r, soname), c.draws) << c.args.back() << ": " << soname;
  }
}

// A drawing library that is there but cannot be loaded (here: a broken file the loader finds first)
// is named once, by what it takes away, and the game plays on without it.
TEST(Startup, ADrawingLibraryThatCannotBeLoadedIsSaidOnceAndNothingCrashes) {
  StartupDir d;
  std::ofstream(d.dir / "twoshots.txt") << "shot " << (d.dir / "a.png").string() << "\nwait 0.5\nshot "
                                        << (d.dir / "b.png").string() << "\nquit\n";
  struct Case {
    const char* soname;
    const char* script;
    int exitCode;      // 1: a shot failed
    const char* said;  // the one error naming what is missing
    bool pictureWritten;
  };
  const Case cases[] = {
      {"libcairo.so.2", "twoshots.txt", 1, "Nothing can be drawn: Cairo cannot be loaded (", false},
      {"librsvg-2.so.2", "twoshots.txt", 0, "No picture can be shown: librsvg cannot be loaded (", true},
      {"librsvg-2.so.2", "quit.txt", 0, "No picture can be shown: librsvg cannot be loaded (", false},
      {"libpango-1.0.so.0", "twoshots.txt", 0, "No text can be shown: Pango cannot be loaded (", true},
      // Cairo itself needs libpng.
      {"libpng16.so.16", "twoshots.txt", 1, "Nothing can be drawn: Cairo cannot be loaded (", false},
  };
  for (const Case& c : cases) {
    const fs::path libs = d.dir / "libs";
    fs::remove_all(libs);
    fs::remove(d.dir / "a.png");
    fs::remove_all(d.dir / "data");  // no sprite bounds kept from an earlier case
    fs::create_directories(libs);
    std::ofstream(libs / c.soname) << "not a library\n";
    ProcessResult r = RunProcess(d.Args({"--headless", "--script", (d.dir / c.script).string()}),
                                 {"LD_LIBRARY_PATH=" + libs.string()});
    const std::string what = std::string(c.soname) + " with " + c.script;
    EXPECT_EQ(r.exitCode, c.exitCode) << what << "\n" << r.errors;
    const std::size_t at = r.errors.find(c.said);
    ASSERT_NE(at, std::string::npos) << what << "\n" << r.errors;
    EXPECT_EQ(r.errors.find(c.said, at + 1), std::string::npos) << what << " said twice\n" << r.errors;
    EXPECT_NE(r.errors.find(c.soname), std::string::npos) << what << "\n" << r.errors;
    EXPECT_EQ(fs::exists(d.dir / "a.png"), c.pictureWritten) << what;
  }
}

TEST(Startup, AWindowPlaysSoundWhereADeviceExistsAndStartsAndQuitsWithoutOne) {
#ifndef KARV_WINDOWED_BUILD
  GTEST_SKIP() << "this build has no window";
#else
  if (!fs::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/deps.sh installs it)";
  BackgroundProcess xvfb({"Xvfb", "-displayfd", "3", "-screen", "0", "800x1400x24", "-nolisten", "tcp"}, 3);
  ASSERT_TRUE(xvfb.Started());
  const std::string display = xvfb.Ready();
  ASSERT_FALSE(display.empty()) << "Xvfb did not start";
  StartupDir d;
  struct Case {
    std::vector<std::string> audio;  // environment choosing the sound device
    const char* logged;
  };
  const Case cases[] = {
      // SDL's dummy driver stands in for a device.
      {{"SDL_AUDIODRIVER=dummy"}, "Audio output: dummy"},
      {{"SDL_AUDIODRIVER=alsa", "AUDIODEV=karv_no_such_device"}, "No sound"},
      {{"SDL_AUDIODRIVER=karv_no_such_driver"}, "No sound"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> env = {"DISPLAY=:" + display, "SDL_VIDEODRIVER=x11", "LD_DEBUG=files",
                                    "LSAN_OPTIONS=detect_leaks=0"};
    env.insert(env.end(), c.audio.begin(), c.audio.end());
    ProcessResult r = RunProcess(d.Args({"--script", (d.dir / "shot.txt").string(), "--size", "360x640"}), env);
    ASSERT_EQ(r.exitCode, 0) << c.audio[0] << "\n" << r.output << r.errors;
    EXPECT_NE(r.errors.find(c.logged), std::string::npos) << c.audio[0] << "\n" << r.errors;
    EXPECT_TRUE(Loaded(r, "libSDL2_mixer-2.0.so.0")) << c.audio[0];
    EXPECT_TRUE(Loaded(r, "libSDL2-2.0.so.0")) << c.audio[0];
    EXPECT_FALSE(Loaded(r, "libcurl.so.4")) << c.audio[0];
  }
#endif
}

// Sprite bounds measured once are kept with the saved game: a later headless run lays the scene out
// the same without loading the SVG library at all.
TEST(Startup, ALaterHeadlessRunLaysTheSceneOutAlikeWithoutTheSvgLibrary) {
  StartupDir d;
  std::ofstream(d.dir / "tree.txt") << "tree\nquit\n";
  const auto args = d.Args({"--headless", "--script", (d.dir / "tree.txt").string()});
  ProcessResult first = RunProcess(args, {"LD_DEBUG=files"});
  ProcessResult later = RunProcess(args, {"LD_DEBUG=files"});
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  ASSERT_EQ(later.exitCode, 0) << later.errors;
  EXPECT_TRUE(Loaded(first, "librsvg-2.so.2"));
  EXPECT_FALSE(Loaded(later, "librsvg-2.so.2"));
  EXPECT_NE(first.output.find("Canvas"), std::string::npos) << first.output;
  EXPECT_EQ(later.output, first.output);

  // And draws the same: a screenshot with the kept bounds against one with none kept.
  auto shot = [&](const std::string& name, const fs::path& data) {
    std::ofstream(d.dir / "shot-once.txt") << "shot " << (d.dir / name).string() << "\nquit\n";
    auto shotArgs = d.Args({"--headless", "--script", (d.dir / "shot-once.txt").string()});
    shotArgs[shotArgs.size() - 3] = data.string();
    EXPECT_EQ(RunProcess(shotArgs).exitCode, 0);
    std::ifstream in(d.dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string kept = shot("kept.png", d.dir / "data"), measured = shot("measured.png", d.dir / "fresh");
  EXPECT_FALSE(kept.empty());
  EXPECT_TRUE(kept == measured) << "the screenshots differ";
}

// Pictures and texts drawn once are kept with the saved game too: a later screenshot is drawn from
// them without the SVG and text libraries, the same byte for byte; a damaged kept picture is said,
// drawn again, and the screenshot is still the same.
TEST(Startup, ALaterScreenshotIsDrawnFromTheKeptPicturesAlike) {
  StartupDir d;
  auto shot = [&](const std::string& name, ProcessResult& result) {
    std::ofstream(d.dir / "shot-named.txt") << "shot " << (d.dir / name).string() << "\nquit\n";
    result = RunProcess(d.Args({"--headless", "--script", (d.dir / "shot-named.txt").string()}), {"LD_DEBUG=files"});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    std::ifstream in(d.dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  ProcessResult first, later, mended;
  const std::string drawn = shot("drawn.png", first), kept = shot("kept.png", later);
  ASSERT_FALSE(drawn.empty());
  EXPECT_TRUE(kept == drawn) << "the screenshots differ";
  for (const char* soname : {"librsvg-2.so.2", "libpango-1.0.so.0"}) {
    EXPECT_TRUE(Loaded(first, soname)) << soname;
    EXPECT_FALSE(Loaded(later, soname)) << soname << " was loaded although everything was kept";
  }
  EXPECT_TRUE(Loaded(later, "libcairo.so.2"));

  const fs::path rasters = d.dir / "data" / "paint_escape" / "rasters";
  ASSERT_TRUE(fs::is_directory(rasters));
  const fs::path victim = fs::directory_iterator(rasters)->path();
  fs::resize_file(victim, fs::file_size(victim) / 2);
  EXPECT_TRUE(shot("mended.png", mended) == drawn) << "the screenshots differ";
  EXPECT_NE(mended.errors.find("is damaged; it is drawn again."), std::string::npos) << mended.errors;
}
