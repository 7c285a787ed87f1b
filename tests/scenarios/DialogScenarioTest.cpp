// Dialogs, the back key, settings and quitting, played by the real executable on a scene of the
// framework's boxes (the real templates and art, a stage with the settings button and the quit
// listener).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/scenarios/Process.h"

namespace fs = std::filesystem;

namespace {

const std::string LSAN = std::string("LSAN_OPTIONS=suppressions=") + LSAN_SUPPRESSIONS + ":print_suppressions=0";

constexpr const char* BOXES_SCENE = R"(<?xml version="1.0" encoding="UTF-8"?>
<scene>
  <object name="Managers"><AlertBoxManager/></object>
  <object name="Canvas">
    <CanvasScaler mode="fit" reference="720,1280" letterbox="true"/>
    <SceneController/>
    <EscapeButtonListener/>
    <object name="Stage" anchor="stretch">
      <CanvasGroup/>
      <object name="Background" anchor="stretch"><Image color="#efe6d8" raycast="false"/></object>
      <instance template="templates/alert_box/SettingsButton.xml" anchor="top-right" pivot="1,1" pos="-16,-16"/>
    </object>
  </object>
</scene>
)";

// A scratch folder per test: an asset folder of the real art, templates and settings with the boxes'
// scene beside them, and the saved game.
struct DialogScenario : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("karv_dialogs_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "assets" / "scenes");
    for (const char* part : {"art", "templates", "settings", "sounds"})
      fs::copy(fs::path(KARV_ASSETS_DIR) / part, dir / "assets" / part, fs::copy_options::recursive);
    std::ofstream(dir / "assets" / "scenes" / "Boxes.xml") << BOXES_SCENE;
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path Store() const { return dir / "data" / "paint_escape" / "prefs.json"; }
  void WriteStore(const std::string& json) {
    fs::create_directories(Store().parent_path());
    std::ofstream(Store()) << json;
  }
  std::string ReadStore() const {
    std::ifstream in(Store());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  ProcessResult Play(const std::string& script) {
    fs::path p = dir / "script.txt";
    std::ofstream(p) << script;
    return RunProcess({PAINT_ESCAPE_EXE, "--headless", "--scene", "Boxes", "--script", p.string(), "--data-dir",
                       (dir / "data").string(), "--assets", (dir / "assets").string()},
                      {LSAN});
  }
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST_F(DialogScenario, TheBackKeyOpensAndClosesTheQuitDialogAndAPressDuringItsFadeIsIgnored) {
  ProcessResult r = Play(R"(key back
key back
wait 0.3
tree Stage/DialogBox/Window
key back
wait 0.3
tree Stage
key back
wait 0.3
tree Stage/DialogBox/Window/Mob
tap Choice2
wait 0.3
tree Stage
)");
  ASSERT_EQ(r.exitCode, 0) << r.output << r.errors;
  std::vector<std::string> lines = Lines(r.output);
  // The second press came while the dialog faded in: it is still open afterwards.
  EXPECT_TRUE(Contains(r.output, "Canvas/Stage/DialogBox/Window/Text 100 460 520 240 \"ゲームを終了しますか？\""))
      << r.output;
  // The third press closed it; the fourth opened it again (the back key still works); "いいえ" closed it.
  EXPECT_TRUE(Contains(r.output, "Canvas/Stage/DialogBox/Window/Mob/Choice2/Text 388 716 240 96 \"いいえ\""))
      << r.output;
  int treesWithoutBox = 0;
  bool inTree = false, sawBox = false;
  for (const std::string& l : lines) {
    if (l.rfind(" Canvas/Stage ", 0) == 0) inTree = true, sawBox = false;
    if (inTree && Contains(l, "DialogBox")) sawBox = true;
    if (inTree && l == "ok") {
      if (!sawBox) ++treesWithoutBox;
      inTree = false;
    }
  }
  EXPECT_EQ(treesWithoutBox, 2) << r.output;
}

TEST_F(DialogScenario, YesInTheQuitDialogEndsTheRunWithStatusZeroAndTheStoreIntact) {
  WriteStore(R"({"ints": {"policy_accepted": 1, "First": 1}, "strings": {}})");
  ProcessResult r = Play(R"(key back
wait 0.3
tap Choice1
tree Stage
)");
  EXPECT_EQ(r.exitCode, 0) << r.output << r.errors;
  std::vector<std::string> lines = Lines(r.output);
  ASSERT_EQ(lines.size(), 3u) << r.output;  // the run ended before the last command
  EXPECT_EQ(lines[2], "ok Canvas/Stage/DialogBox/Window/Mob/Choice1");
  EXPECT_TRUE(Contains(ReadStore(), "\"policy_accepted\": 1") || Contains(ReadStore(), "\"policy_accepted\":1"))
      << ReadStore();
}

TEST_F(DialogScenario, RevokingConsentWritesTheStoreBeforeTheGameQuits) {
  WriteStore(R"({"ints": {"policy_accepted": 1}, "strings": {}})");
  ProcessResult r = Play(R"(tap SettingsButton
wait 0.3
tap Window/Language
key back
wait 0.3
tap SettingsButton
wait 0.3
tap Window/Policy
wait 0.3
tree Stage/DialogBox/Window/Text
tap Stage/DialogBox/Window/Mob/Choice1
)");
  EXPECT_EQ(r.exitCode, 0) << r.output << r.errors;
  EXPECT_TRUE(Contains(r.output, "\"Cancel your acception and exit the game. OK?\"")) << r.output;
  const std::string store = ReadStore();
  EXPECT_TRUE(Contains(store, "\"policy_accepted\": 0") || Contains(store, "\"policy_accepted\":0")) << store;
}

TEST_F(DialogScenario, SwitchingTheLanguageRewritesTheOpenSettings) {
  ProcessResult r = Play(R"(tap SettingsButton
wait 0.3
tree Stage/SettingsBox/Window
shot )" + (dir / "settings_ja.png").string() +
                         R"(
tap Window/Language
tree Stage/SettingsBox/Window
shot )" + (dir / "settings_en.png").string() +
                         R"(
tap Window/Sound
tree Stage/SettingsBox/Window/Sound
key back
wait 0.3
tree Stage
)");
  ASSERT_EQ(r.exitCode, 0) << r.output << r.errors;
  for (const char* text : {"\"設定\"", "\"サウンド\"", "\"言語\"", "\"Settings\"", "\"Sounds\"", "\"Language\"",
                           "\"Privacy Policy\"", "\"OFF\""})
    EXPECT_TRUE(Contains(r.output, text)) << text << "\n" << r.output;
  // Japanese comes first, then English, on the same open box.
  EXPECT_LT(r.output.find("\"設定\""), r.output.find("\"Settings\""));
  EXPECT_TRUE(fs::file_size(dir / "settings_ja.png") > 0 && fs::file_size(dir / "settings_en.png") > 0);
  // The back key closed it: the last tree has no box.
  EXPECT_FALSE(Contains(r.output.substr(r.output.rfind("Canvas/Stage 0 0")), "SettingsBox")) << r.output;
}
