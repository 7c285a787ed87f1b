// Plays the real paint_escape executable through the driver's line protocol.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/scenarios/Process.h"

namespace fs = std::filesystem;

namespace {

// Under the leak checker, the system libraries' own caches are not reported.
const std::string LSAN = std::string("LSAN_OPTIONS=suppressions=") + LSAN_SUPPRESSIONS + ":print_suppressions=0";

// A scratch folder per test with the script, the saved game and the screenshots.
struct Scenario : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    // The process id and the test's name keep the folders of tests running side by side apart.
    dir = fs::temp_directory_path() / ("karv_scenario_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Each call overwrites the same script.txt. The temporary stream closes at the end of its
  // statement, so the text is on disk before a process is given the path.
  std::string Script(const std::string& text) {
    fs::path p = dir / "script.txt";
    std::ofstream(p) << text;
    return p.string();
  }
  // Runs the Demo scene with the real assets and a saved game inside the scratch folder. The extra
  // arguments follow the defaults, as with --size 360x640.
  ProcessResult Play(const std::string& script, std::vector<std::string> extra = {}) {
    std::vector<std::string> argv = {PAINT_ESCAPE_EXE, "--headless",   "--scene",    "Demo",
                                     "--script",       Script(script), "--data-dir", (dir / "data").string(),
                                     "--assets",       KARV_ASSETS_DIR};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return RunProcess(argv, {LSAN});
  }
};

// One pixel of a PNG file as 0xRRGGBB.
struct Png {
  cairo_surface_t* surface = nullptr;
  // The struct owns the surface. For an unreadable file cairo returns a surface in an error state,
  // not null, so the destructor still works, but Ok() must hold before pixels are read.
  explicit Png(const std::string& path) : surface(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Png() { cairo_surface_destroy(surface); }
  bool Ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(surface); }
  int Height() const { return cairo_image_surface_get_height(surface); }
  // The caller keeps x and y inside the image, as there is no bounds check. The stride counts
  // bytes, so the row is found through a byte pointer and only then read as 32-bit pixels; the
  // mask drops the top byte, leaving 0xRRGGBB.
  unsigned Pixel(int x, int y) const {
    cairo_surface_flush(surface);
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xffffff;
  }
};

// For 0xd8453b the three helpers give 0xd8, 0x45 and 0x3b.
int Red(unsigned c) { return (c >> 16) & 0xff; }
int Green(unsigned c) { return (c >> 8) & 0xff; }
int Blue(unsigned c) { return c & 0xff; }

}  // namespace

TEST_F(Scenario, EveryDriverCommandAnswersOkOrErrorAndTheRunGoesOn) {
  // The comment and the blank line get no answer, so the first answer belongs to the first tree
  // command. Four actions each add a coat: the tap by path, the tap at 360 1184, the press
  // released two units right and fourteen up, and the tap on CanRect. That is why the counter
  // reads 1 and later 4.
  ProcessResult r = Play(R"(# the demo scene at 720 x 1280: one layout unit is one pixel

tree Stage/Counter
tap Canvas/Stage/PaintButton
tree Stage/Counter
tapxy 360 1184
press 360 1184
move 362 1170
release 362 1170
tap Stage/Studio/CanRect
tree Stage/Counter
tap Stage/Studio/Knob
tapxy 5 5
tap Stage/Nowhere
tapxy 12
key back
key menu
wait 0.5
wait soon
tree Stage/Nowhere
tap PaintButton
state
log
frobnicate
shot )" + (dir / "shot.png").string() +
                         R"(
quit
tap Canvas/Stage/PaintButton
)");
  // Answers come in command order. A tree command prints its rows with a leading space and then
  // ok, while a failed command gives a single error line.
  std::vector<std::string> expected = {
      R"( Canvas/Stage/Counter 24 1028 672 84 "塗った回数 0 ・ Coats 0\nまだ塗っていません ・ Not painted yet")",
      "ok",
      "ok Canvas/Stage/PaintButton",
      R"( Canvas/Stage/Counter 24 1028 672 84 "塗った回数 1 ・ Coats 1\n■ 赤 red")",
      "ok",
      "ok Canvas/Stage/PaintButton",
      "ok Canvas/Stage/PaintButton",
      "ok",
      "ok Canvas/Stage/PaintButton",  // released over the button: a click
      "ok Canvas/Stage/Studio/CanRect",
      R"( Canvas/Stage/Counter 24 1028 672 84 "塗った回数 4 ・ Coats 4\n■ 青 blue")",
      "ok",
      "error nothing at 413 618 takes input (Canvas/Stage/Studio is on top)",
      "error nothing at 5 5 takes input (Canvas/Background is on top)",
      "error no object at Stage/Nowhere",
      "error tapxy needs X Y, got \"12\"",
      "ok",
      "error unknown key \"menu\" (known: back)",
      "ok",
      "error wait needs SECONDS between 0 and 3600, got \"soon\"",
      "error no object at Stage/Nowhere",
      "ok Canvas/Stage/PaintButton",  // found by the end of its path
      "ok",                           // no room is being played: no state to list
  };
  std::vector<std::string> lines = Lines(r.output);
  // This must stop the test on a short output, because the loop below indexes lines by position.
  ASSERT_GE(lines.size(), expected.size()) << r.output << r.errors;
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "answer " << i;
  // `log` prints the lines logged since the start, each " level: text", then "ok".
  size_t i = expected.size();
  // The leading space separates logged lines from answers, so the loop ends at the ok that closes
  // the log command.
  while (i < lines.size() && !lines[i].empty() && lines[i][0] == ' ') {
    EXPECT_TRUE(lines[i].rfind(" info: ", 0) == 0 || lines[i].rfind(" warning: ", 0) == 0) << lines[i];
    // The demo scene and its drawings load cleanly: nothing was logged as an error.
    ++i;
  }
  // Four answers must remain from i on: the log's ok, the unknown command, the shot and quit. The
  // check guards the indexing up to i + 3.
  ASSERT_LT(i + 3, lines.size() + 0) << r.output;
  EXPECT_EQ(lines[i], "ok");
  EXPECT_EQ(lines[i + 1], "error unknown command \"frobnicate\"");
  EXPECT_EQ(lines[i + 2], "ok " + (dir / "shot.png").string());
  EXPECT_EQ(lines[i + 3], "ok");               // quit
  EXPECT_EQ(lines.size(), i + 4) << r.output;  // nothing runs after quit
  EXPECT_EQ(r.exitCode, 1);                    // some commands failed
  EXPECT_TRUE(fs::exists(dir / "shot.png"));
}

TEST_F(Scenario, TheDemoButtonRepaintsTheDoorInTheScreenshots) {
  std::string before = (dir / "before.png").string(), after = (dir / "after.png").string();
  // Both shots come from one run, so the tap is the only command between them.
  ProcessResult r = Play("shot " + before + "\ntap Stage/PaintButton\nshot " + after + "\n");
  ASSERT_EQ(r.exitCode, 0) << r.output << r.errors;  // the end of the script ends the run
  EXPECT_EQ(Lines(r.output), (std::vector<std::string>{"ok " + before, "ok Canvas/Stage/PaintButton", "ok " + after}));
  Png a(before), b(after);
  ASSERT_TRUE(a.Ok() && b.Ok());
  EXPECT_EQ(a.Width(), 720);
  EXPECT_EQ(a.Height(), 1280);
  // The door's face between its edge and its panels: white, then the first paint (#d8453b).
  unsigned white = a.Pixel(232, 480), red = b.Pixel(232, 480);
  EXPECT_GT(Red(white), 240);
  EXPECT_GT(Green(white), 240);
  EXPECT_GT(Blue(white), 240);
  // The tolerance of 6 allows small drawing differences: red, for example, may lie from 210 to 222
  // around 0xd8, which is 216.
  EXPECT_NEAR(Red(red), 0xd8, 6);
  EXPECT_NEAR(Green(red), 0x45, 6);
  EXPECT_NEAR(Blue(red), 0x3b, 6);
  // The wall beside the door stays as it was.
  EXPECT_EQ(a.Pixel(320, 300), b.Pixel(320, 300));
}

TEST_F(Scenario, BadCommandLinesAndMissingFilesStopWithAClearMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--headless", "--size", "12"}, "--size wants WIDTHxHEIGHT"},
      {{"--headless", "--bogus"}, "unknown option --bogus"},
      {{"--headless", "--script", "/nonexistent/script.txt"}, "cannot read the script /nonexistent/script.txt"},
      {{"--headless", "--scene", "NoSuchScene", "--script", "/dev/null", "--assets", KARV_ASSETS_DIR},
       "the first scene NoSuchScene cannot be loaded"},
      {{"--headless", "--scene", "../../etc/passwd"}, "--scene wants a scene name"},
      {{"--headless", "--script", "/tmp"}, "--script wants a file of driver commands, not the folder /tmp"},
  };
  for (const Case& c : cases) {
    // The command line is built from the case alone, since Play would add its own scene, script
    // and folders.
    std::vector<std::string> argv = {PAINT_ESCAPE_EXE};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ProcessResult r = RunProcess(argv, {LSAN});
    // Status 2 marks a run that could not start, unlike the 1 given when commands in a script
    // fail.
    EXPECT_EQ(r.exitCode, 2) << c.message;
    EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
  }
}

TEST_F(Scenario, ASizeOptionSetsTheStageAndTheCanvasFitsIt) {
  std::string shot = (dir / "small.png").string();
  ProcessResult r = Play("tree Stage/PaintButton\nshot " + shot + "\ntap Stage/PaintButton\n", {"--size", "360x640"});
  ASSERT_EQ(r.exitCode, 0) << r.output << r.errors;
  std::vector<std::string> lines = Lines(r.output);
  ASSERT_GE(lines.size(), 2u);
  // The rectangle is in window pixels. Its centre is 100 + 80 = 180 across and 566 + 26 = 592
  // down, half of the 360 1184 tapped at full size in the first test.
  EXPECT_EQ(lines[0], " Canvas/Stage/PaintButton 100 566 160 52");
  Png png(shot);
  ASSERT_TRUE(png.Ok());
  EXPECT_EQ(png.Width(), 360);
  EXPECT_EQ(png.Height(), 640);
}

TEST_F(Scenario, TheDemoPaintersMissingObjectsAreReportedByFileAndLine) {
  fs::create_directories(dir / "assets/scenes");
  // The painter stands on the third line of the written text, which gives the :3 in the expected
  // errors. The scratch asset folder holds just this scene, so the run cannot go through Play,
  // which passes the real assets.
  std::ofstream(dir / "assets/scenes/Painter.xml")
      << "<scene>\n<object name=\"Stage\">\n"
         "  <DemoPainter door=\"Stage/NoDoor\" counter=\"Stage/NoCounter\" colors=\"#ff0000\"/>\n"
         "</object>\n</scene>\n";
  std::vector<std::string> argv = {PAINT_ESCAPE_EXE, "--headless",
                                   "--script",       Script("log\n"),
                                   "--data-dir",     (dir / "data").string(),
                                   "--assets",       (dir / "assets").string(),
                                   "--scene",        "Painter"};
  ProcessResult r = RunProcess(argv, {LSAN});
  // Errors logged while a scene loads do not change the status: the log command itself succeeds,
  // so the run ends with 0.
  EXPECT_EQ(r.exitCode, 0) << r.output << r.errors;
  EXPECT_NE(r.output.find(" error: scenes/Painter.xml:3: no object at Stage/NoDoor"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(" error: scenes/Painter.xml:3: no object at Stage/NoCounter"), std::string::npos) << r.output;
}

TEST_F(Scenario, ADamagedSceneFileIsReportedByFileAndLineAndTheRestPlays) {
  fs::create_directories(dir / "assets/scenes");
  std::ofstream(dir / "assets/scenes/Broken.xml")
      << "<scene>\n<object name=\"Canvas\" anchor=\"stretch\">\n"
         "  <Sparkles/>\n"
         "  <object name=\"Ok\" anchor=\"stretch\"><InvisibleGraphic/><Button/></object>\n"
         "</object>\n";  // no </scene>
  std::vector<std::string> argv = {PAINT_ESCAPE_EXE, "--headless",
                                   "--script",       Script("log\ntap Canvas/Ok\n"),
                                   "--data-dir",     (dir / "data").string(),
                                   "--assets",       (dir / "assets").string(),
                                   "--scene",        "Broken"};
  ProcessResult r = RunProcess(argv, {LSAN});
  EXPECT_EQ(r.exitCode, 0) << r.output << r.errors;
  // The space and colon in " error: " pick out a logged line; a failed command's answer starts
  // with "error " and has no leading space.
  EXPECT_NE(r.output.find(" error: scenes/Broken.xml:3: unknown component class Sparkles"), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find(" error: scenes/Broken.xml:5: malformed XML"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("ok Canvas/Ok"), std::string::npos) << r.output;
}
