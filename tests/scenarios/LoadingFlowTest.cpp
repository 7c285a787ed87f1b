// The loading screen played by the real game: its dots, the switch into the room scene behind the
// curtain, and the manager set made once for the whole run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/scenarios/Process.h"

namespace fs = std::filesystem;

namespace {

const std::string LSAN = std::string("LSAN_OPTIONS=suppressions=") + LSAN_SUPPRESSIONS + ":print_suppressions=0";

// A room scene with the framework's flow objects only: the game has no room of its own to enter yet.
constexpr const char* ROOM_SCENE = R"(<?xml version="1.0" encoding="UTF-8"?>
<scene>
  <object name="Canvas">
    <CanvasScaler mode="fit" reference="720,1280" letterbox="true"/>
    <ManagerMasterCreator manager-master="templates/ManagerMaster.xml"/>
    <MainController/>
    <object name="Stage" anchor="stretch"><CanvasGroup/>
      <object name="Room" anchor="stretch"><Image color="#efe6d8" raycast="false"/></object>
    </object>
    <object name="Curtain" anchor="stretch"><CanvasGroup/><UIEffect/><Image color="#0d1430" raycast="true"/></object>
  </object>
</scene>
)";

// The game's assets with its own loading scene and, when asked, the room scene above.
struct LoadingFlow : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("karv_loading_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "assets/scenes");
    for (const char* folder : {"art", "templates", "sounds", "settings"})
      fs::copy(fs::path(KARV_ASSETS_DIR) / folder, dir / "assets" / folder, fs::copy_options::recursive);
    fs::copy_file(fs::path(KARV_ASSETS_DIR) / "scenes/Loading.xml", dir / "assets/scenes/Loading.xml");
  }
  void TearDown() override { fs::remove_all(dir); }

  ProcessResult Play(const std::string& script) {
    std::ofstream(dir / "script.txt") << script;
    return RunProcess({PAINT_ESCAPE_EXE, "--headless", "--scene", "Loading", "--script", (dir / "script.txt").string(),
                       "--data-dir", (dir / "data").string(), "--assets", (dir / "assets").string()},
                      {LSAN});
  }
  static bool Has(const ProcessResult& r, const std::string& fragment) {
    return r.output.find(fragment) != std::string::npos;
  }
};

TEST_F(LoadingFlow, TheRoomSceneReplacesTheLoadingScreenAndItsCurtainOpens) {
  std::ofstream(dir / "assets/scenes/Main.xml") << ROOM_SCENE;
  ProcessResult r = Play(R"(tree Canvas/Stage/WaitText
wait 0.1
tree
wait 0.3
tree
quit
)");
  ASSERT_EQ(r.exitCode, 0) << r.output << r.errors;
  std::vector<std::string> lines = Lines(r.output);
  // Three trees, each closed by its "ok".
  auto first = std::find(lines.begin(), lines.end(), "ok");
  ASSERT_NE(first, lines.end());
  auto second = std::find(first + 1, lines.end(), "ok");  // the wait
  auto third = std::find(second + 1, lines.end(), "ok");
  ASSERT_NE(third, lines.end());
  EXPECT_NE(lines[0].find("\"Now Loading\\n\""), std::string::npos) << lines[0];

  std::string inRoom, opened;
  for (auto it = second + 1; it != third; ++it) inRoom += *it + "\n";
  for (auto it = third + 2; it != lines.end(); ++it) opened += *it + "\n";
  EXPECT_NE(inRoom.find(" Canvas/Stage/Room "), std::string::npos) << inRoom;
  EXPECT_EQ(inRoom.find("WaitText"), std::string::npos) << inRoom;
  EXPECT_NE(inRoom.find(" Canvas/Curtain "), std::string::npos) << "the curtain is still opening\n" << inRoom;
  EXPECT_EQ(opened.find(" Canvas/Curtain "), std::string::npos) << opened;
  // The room scene's creator made no second set.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind(" ManagerMaster ", 0) == 0; }),
            2)
      << r.output;
}

TEST_F(LoadingFlow, WithoutARoomSceneTheLoadingScreenStaysAndSaysWhy) {
  ProcessResult r = Play(R"(wait 0.25
tree Canvas/Stage/WaitText
wait 0.5
tree Canvas/Stage/WaitText
log
)");
  ASSERT_EQ(r.exitCode, 0) << r.output << r.errors;
  EXPECT_TRUE(Has(r, "\"Now Loading\\n.\"")) << r.output;
  EXPECT_TRUE(Has(r, "\"Now Loading\\n...\"")) << r.output;
  EXPECT_TRUE(Has(r, "error: scene Main cannot be loaded")) << r.output;
}

}  // namespace
