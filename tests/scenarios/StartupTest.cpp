// What the real executable loads and how it treats the sound device at start and quit: the stacks
// the first frame does not need stay unloaded, and sound is there where a device exists.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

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
    // The loader does report what it opens: the rendering stack is linked.
    EXPECT_TRUE(Loaded(r, "libcairo.so.2")) << run.back();
    for (const char* soname : {"libSDL2-2.0.so.0", "libSDL2_mixer-2.0.so.0", "libcurl.so.4", "libssl.so.3"}) {
      EXPECT_FALSE(Loaded(r, soname)) << run.back() << " loaded " << soname;
    }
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
