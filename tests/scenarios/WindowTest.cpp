// Starts the real windowed game on a virtual X display, drives it with a script and reads the
// pictures it drew.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/scenarios/Process.h"

namespace fs = std::filesystem;

TEST(Window, TheWindowedGameDrawsTheDemoAndATapRepaintsTheDoor) {
#ifndef KARV_WINDOWED_BUILD
  GTEST_SKIP() << "this build has no window or no renderer";
#else
  if (!fs::exists("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/deps.sh installs it)";
  fs::path dir = fs::temp_directory_path() / ("karv_window_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Xvfb picks a free display and writes its number to descriptor 3 once it accepts clients.
  BackgroundProcess xvfb({"Xvfb", "-displayfd", "3", "-screen", "0", "800x1400x24", "-nolisten", "tcp"}, 3);
  ASSERT_TRUE(xvfb.Started());
  std::string display = xvfb.Ready();
  ASSERT_FALSE(display.empty()) << "Xvfb did not start";

  std::string before = (dir / "before.png").string(), after = (dir / "after.png").string();
  std::ofstream(dir / "script.txt") << "shot " << before << "\ntap Stage/PaintButton\nwait 0.2\nshot " << after
                                    << "\nquit\n";
  ProcessResult r =
      RunProcess({PAINT_ESCAPE_EXE, "--scene", "Demo", "--script", (dir / "script.txt").string(), "--size", "360x640",
                  "--data-dir", (dir / "data").string(), "--assets", KARV_ASSETS_DIR},
                 {"DISPLAY=:" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                  // the X, GL and D-Bus client libraries keep allocations to the end
                  "LSAN_OPTIONS=detect_leaks=0"});
  ASSERT_EQ(r.exitCode, 0) << r.output << r.errors;
  EXPECT_NE(r.output.find("ok Canvas/Stage/PaintButton"), std::string::npos) << r.output;

  cairo_surface_t* a = cairo_image_surface_create_from_png(before.c_str());
  cairo_surface_t* b = cairo_image_surface_create_from_png(after.c_str());
  ASSERT_EQ(cairo_surface_status(a), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_surface_status(b), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(a), 360);
  EXPECT_EQ(cairo_image_surface_get_height(a), 640);
  auto pixel = [](cairo_surface_t* s, int x, int y) {
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xffffff;
  };
  // The door's face at half scale: white before the tap, the first paint (#d8453b) after it.
  uint32_t white = pixel(a, 116, 240), red = pixel(b, 116, 240);
  EXPECT_GT((white >> 16) & 0xff, 230u);
  EXPECT_GT(white & 0xff, 230u);
  EXPECT_NEAR(static_cast<int>((red >> 16) & 0xff), 0xd8, 10);
  EXPECT_NEAR(static_cast<int>(red & 0xff), 0x3b, 10);
  // The wall (#efe6d8) beside the door.
  uint32_t wall = pixel(a, 160, 150);
  EXPECT_NEAR(static_cast<int>((wall >> 16) & 0xff), 0xef, 6);
  cairo_surface_destroy(a);
  cairo_surface_destroy(b);
  fs::remove_all(dir);
#endif
}
