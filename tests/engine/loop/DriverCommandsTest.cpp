/*
 * Feeds command lines to a Driver over a headless stage and compares the text it answers, for bad
 * numbers, empty paths and screenshots. Run collects the answer to one line. The shot command
 * calls back into a function of the fixture that counts its calls and writes a short text as the
 * picture, or fails on request. Each test works in a new folder under /tmp that is removed
 * afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/loop/Driver.h"
#include "engine/testing/Headless.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// A stage with one button; the driver's screenshots are written by `shot` below.
struct DriverCommands : ::testing::Test {
  Headless stage;
  fs::path dir;
  int shots = 0;
  bool shotFails = false;
  // A failing call still writes half a file first, which would spoil the old picture if the driver
  // handed over the target's own name.
  Driver driver{[this](const std::string& file, std::string& error) {
    ++shots;
    if (shotFails) {
      std::ofstream(file) << "half a pic";
      error = "disk full";
      return false;
    }
    std::ofstream(file) << "picture " << shots;
    return true;
  }};

  void SetUp() override {
    Log::SetEcho(false);
    // mkdtemp rewrites the X's in place, so the template has to be a writable array.
    char tmpl[] = "/tmp/driver-test-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = tmpl;
    ASSERT_TRUE(stage.LoadXml(R"(<scene><object name="Canvas"><CanvasScaler/>
        <object name="Button" size="200,100"><Image/><Button/></object></object></scene>)"));
    stage.RunFrames(1);
  }
  void TearDown() override {
    fs::remove_all(dir);
    Log::SetEcho(true);
  }
  std::string Run(const std::string& line) {
    std::ostringstream out;
    driver.Execute(line, out);
    return out.str();
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(DriverCommands, NumbersOutOfRangeAndPathsOfSlashesAreErrors) {
  // The bound is tighter than a float's range: 3e38 fits a float and 1e7 is far smaller, yet both
  // are refused. A path of slashes has no name in it.
  const std::pair<const char*, const char*> cases[] = {
      {"tapxy 1e39 5", "error tapxy needs X Y"},  {"tapxy 5 -1e39", "error tapxy needs X Y"},
      {"tapxy inf 5", "error tapxy needs X Y"},   {"tapxy nan nan", "error tapxy needs X Y"},
      {"press 1e300 0", "error press needs X Y"}, {"release 3e38 3e38", "error release needs X Y"},
      {"move 0 1e7", "error move needs X Y"},     {"tap ///", "error tap needs a PATH"},
      {"tap /", "error tap needs a PATH"},        {"tree ///", "error no object at ///"},
  };
  // Searching backwards from position 0 can match only there, which makes this a test for a
  // prefix.
  for (const auto& [line, answer] : cases) EXPECT_EQ(Run(line).rfind(answer, 0), 0u) << line << ": " << Run(line);
  EXPECT_EQ(Run("tap Canvas/Button"), "ok Canvas/Button\n");
  EXPECT_EQ(Run("tapxy 360 640"), "ok Canvas/Button\n");
}

TEST_F(DriverCommands, AShotReplacesItsFileWholeOrLeavesItAlone) {
  const fs::path file = dir / "shot.png";
  EXPECT_EQ(Run("shot " + file.string()), "ok " + file.string() + "\n");
  EXPECT_EQ(Read(file), "picture 1");
  // A failed write keeps the picture that was there, and leaves no temporary file behind.
  shotFails = true;
  EXPECT_EQ(Run("shot " + file.string()), "error disk full\n");
  EXPECT_EQ(Read(file), "picture 1");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(DriverCommands, AShotRefusesATargetThatIsNotARegularFile) {
  const fs::path fifo = dir / "pipe.png";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening the pipe for writing would block without a reader, and a rename would replace the pipe
  // or the device itself. The refusal therefore has to come before the picture is taken, as the
  // count of 0 shows.
  for (const std::string& target : {fifo.string(), dir.string(), std::string("/dev/null")}) {
    const std::string answer = Run("shot " + target);
    EXPECT_EQ(answer, "error " + target + " exists and is not a regular file\n");
  }
  EXPECT_EQ(shots, 0);
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
}

}  // namespace
