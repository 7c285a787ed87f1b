// Application-level preference keys and the framework settings record.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "karv/settings/KarvSettingManager.h"
#include "karv/settings/KarvSettings.h"
#include "karv/settings/PrefsManager.h"

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Preferences;
using Karv::KarvSettingManager;
using Karv::KarvSettings;
using Karv::PrefsManager;

// Checks two kinds of stored state: PrefsManager's flags, kept in Preferences, and the settings
// record, which KarvSettings parses from JSON and KarvSettingManager loads and keeps. The flag
// tests open an in-memory store first, so each starts empty. The manager tests that read files
// point the asset root at a folder and call Reset, so that the next GetSettings loads from there.
// The root and the kept record are shared by the whole process, so these tests put the root back
// and Reset again at the end.
TEST(PrefsManagerTest, AFreshInstallationHasNoSaveAndNoConsent) {
  Preferences::OpenInMemory();
  EXPECT_FALSE(PrefsManager::SaveDataExists());
  EXPECT_FALSE(PrefsManager::IsPolicyAccepted());
}

TEST(PrefsManagerTest, OnlyTheValueOneCounts) {
  struct Case {
    int stored;
    bool expected;
  };
  // The values 2 and -1 show that the flag is compared with 1, not merely tested for being
  // non-zero.
  for (const Case& c : std::vector<Case>{{0, false}, {1, true}, {2, false}, {-1, false}}) {
    Preferences::OpenInMemory();
    // Written under the literal key and not through PrefsManager, so the test also fails if the
    // stored name changes, which would leave existing saves unread.
    Preferences::SetInt("First", c.stored);
    Preferences::SetInt("policy_accepted", c.stored);
    EXPECT_EQ(PrefsManager::SaveDataExists(), c.expected) << c.stored;
    EXPECT_EQ(PrefsManager::IsPolicyAccepted(), c.expected) << c.stored;
  }
  Preferences::OpenInMemory();
  Preferences::SetString("First", "1");  // a damaged entry of the wrong kind
  // The stored text reads "1", but an entry of the wrong type must count as no save.
  EXPECT_FALSE(PrefsManager::SaveDataExists());
}

TEST(PrefsManagerTest, CompletionFlushesWhileConsentWaitsForTheNextFlush) {
  Preferences::OpenInMemory();
  // Flushes are counted from this baseline, so the test does not depend on where the counter
  // starts.
  int flushes = Preferences::SaveCount();
  PrefsManager::SavePolicyAccepted();
  EXPECT_TRUE(PrefsManager::IsPolicyAccepted());
  EXPECT_EQ(Preferences::SaveCount(), flushes);
  PrefsManager::SavePolicyCancel();
  EXPECT_FALSE(PrefsManager::IsPolicyAccepted());
  // The fallback of -1 tells a stored 0 from a missing key: cancelling writes a 0 and does not
  // remove the entry.
  EXPECT_EQ(Preferences::GetInt("policy_accepted", -1), 0);
  EXPECT_EQ(Preferences::SaveCount(), flushes);
  PrefsManager::SaveComplete();
  EXPECT_EQ(Preferences::GetInt("completed_at_least_once"), 1);
  EXPECT_EQ(Preferences::SaveCount(), flushes + 1);
}

TEST(KarvSettingsTest, ReadsTheRecordFromJson) {
  struct Case {
    const char* what;
    const char* json;
    bool ok;
    const char* errorPart;  // for failures
  };
  const std::vector<Case> cases = {
      {"empty object keeps a new record", "{}", true, ""},
      {"syntax error names the line", "{\n  \"host\": \"a\",\n  \"id\" \"b\"\n}", false, "settings.json:3"},
      {"not an object", "[1, 2]", false, "must be a JSON object"},
      {"number out of range names the line", "{\n  \"host\": \"a\",\n  \"testMode\": 1e400\n}", false,
       "settings.json:3: "},
      {"bad enumeration name", R"({"editorAdjustType": "Desktop"})", false, "editorAdjustType"},
      {"enumeration out of range", R"({"webGLBuildMode": 5})", false, "webGLBuildMode"},
      {"text of the wrong kind", R"({"host": 12})", false, "settings.json:1: member \"host\" must be a text"},
      {"switch of the wrong kind names its line", "{\n  \"id\": \"testMode\",\n  \"testMode\": \"yes\"\n}", false,
       "settings.json:3: member \"testMode\" must be true or false"},
      {"the member kept is the last of its name", "{\"host\": \"a\",\n\"host\": 12}", false, "settings.json:2:"},
  };
  for (const Case& c : cases) {
    // A new record for each row, so nothing read by one row can pass for a default in the next.
    KarvSettings settings;
    std::string error;
    EXPECT_EQ(KarvSettings::FromJson(c.json, "settings.json", settings, error), c.ok) << c.what << ": " << error;
    if (!c.ok) {
      EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.what << ": " << error;
    } else {
      // Only the empty object gets here, so these are the defaults of a new record.
      EXPECT_EQ(settings.editorAdjustType, Karv::EditorAdjustType::Mobile);
      EXPECT_EQ(settings.webGLBuildMode, Karv::WebGLBuildMode::Tessaly);
      EXPECT_TRUE(settings.attDialog);
      EXPECT_FALSE(settings.testMode);
      EXPECT_FALSE(settings.skipAdMode);
      EXPECT_EQ(settings.host, "");
    }
  }

  // A member of the wrong kind costs that member only.
  {
    KarvSettings partly;
    std::string error;
    // A false result means that something was wrong, not that nothing was read. The two bad
    // members keep their defaults, the two good ones are taken, and both messages are joined by a
    // semicolon in one error text.
    EXPECT_FALSE(KarvSettings::FromJson(R"({"attDialog": 1, "host": 12, "id": "paint", "testMode": true})",
                                        "settings.json", partly, error));
    EXPECT_NE(error.find("\"attDialog\" must be true or false; settings.json:1: member \"host\""), std::string::npos)
        << error;
    EXPECT_TRUE(partly.attDialog);
    EXPECT_EQ(partly.host, "");
    EXPECT_EQ(partly.id, "paint");
    EXPECT_TRUE(partly.testMode);
  }

  KarvSettings full;
  std::string error;
  // Must exist before the parse, because the warning about the unknown member is logged during it.
  LogCapture log;
  // The enumerations accept a number as well as a name. They and the three switches are given
  // values other than their defaults, so a member that was skipped would show.
  ASSERT_TRUE(KarvSettings::FromJson(R"({"editorAdjustType": 0, "webGLBuildMode": "Crazygames",
      "host": "stats.example.com/karv", "id": "paint", "appStoreId": "123", "attDialog": false,
      "testMode": true, "skipAdMode": true,
      "testMod": true})",
                                     "settings.json", full, error))
      << error;
  EXPECT_EQ(full.editorAdjustType, Karv::EditorAdjustType::WebGL);
  EXPECT_EQ(full.webGLBuildMode, Karv::WebGLBuildMode::Crazygames);
  EXPECT_EQ(full.host, "stats.example.com/karv");
  EXPECT_EQ(full.id, "paint");
  EXPECT_EQ(full.appStoreId, "123");
  EXPECT_FALSE(full.attDialog);
  EXPECT_TRUE(full.testMode);
  EXPECT_TRUE(full.skipAdMode);
  // A misspelt member is only warned about and does not fail the load.
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "settings.json:4: unknown member \"testMod\" ignored")) << log.Dump();
}

TEST(KarvSettingManagerTest, TheShippedRecordLoadsWithoutTestSwitches) {
  const std::string previous = Engine::Assets::Root();
  Engine::Assets::SetRoot(PROJECT_SOURCE_TREE "/assets");  // the framework's, without a room's over it
  // GetSettings keeps the record it has loaded, so without this the new asset root would have no
  // effect.
  KarvSettingManager::Reset();
  LogCapture log;
  const KarvSettings& settings = KarvSettingManager::GetSettings();
  // The silence covers the load as well as the access, so the record has no unknown members and no
  // test switch turned on.
  EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();
  EXPECT_FALSE(settings.testMode);
  EXPECT_FALSE(settings.skipAdMode);
  EXPECT_TRUE(settings.id.empty()) << "the statistics id is the room's to state";
  // Comparing addresses shows that the second call returns the same kept object and not an equal
  // copy.
  EXPECT_EQ(&KarvSettingManager::GetSettings(), &settings) << "loaded once and kept";
  KarvSettingManager::Reset();
  Engine::Assets::SetRoot(previous);
}

// A room states only the members it sets; the framework's record gives the rest.
TEST(KarvSettingManagerTest, TheRoomsMembersComeOverTheFrameworksRecord) {
  struct Case {
    const char* what;
    const char* room;  // settings/RoomSettings.json, nullptr for none
    std::string id, logged;
  };
  // A missing room file is normal and logs nothing. A member of the wrong kind is logged as an
  // error, and the framework's empty id stays in force.
  const Case cases[] = {
      {"no room file", nullptr, "", ""},
      {"the room's id", "{\"id\": \"attic\"}", "attic", ""},
      {"a damaged room file", "{\n  \"id\": 7\n}", "", "RoomSettings.json:2: member \"id\" must be a text"},
  };
  const std::string previous = Engine::Assets::Root();
  // The process id in the name keeps test processes running at the same time out of each other's
  // folder.
  const auto folder = std::filesystem::temp_directory_path() / ("karv-room-settings-" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the room file of the previous row, which would otherwise be read again in a row that
    // has none.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "settings");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before GetSettings reads it.
    std::ofstream(folder / "settings" / "KarvSettings.json") << R"({"host": "stats.example.com", "id": ""})";
    if (c.room) std::ofstream(folder / "settings" / "RoomSettings.json") << c.room;
    Engine::Assets::SetRoot(folder.string());
    KarvSettingManager::Reset();
    LogCapture log;
    const KarvSettings& settings = KarvSettingManager::GetSettings();
    EXPECT_EQ(settings.id, c.id);
    EXPECT_EQ(settings.host, "stats.example.com") << "the framework's members stay";
    if (c.logged.empty()) EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();
    else EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << log.Dump();
  }
  // Drops the record loaded from the temporary folder, so that the next access reads from the
  // restored root.
  KarvSettingManager::Reset();
  Engine::Assets::SetRoot(previous);
  std::filesystem::remove_all(folder);
}

TEST(KarvSettingManagerTest, ADamagedRecordIsReportedAndKeepsWhatCouldBeRead) {
  const std::string previous = Engine::Assets::Root();
  const auto folder = std::filesystem::temp_directory_path() / ("karv-settings-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "settings");
  std::ofstream(folder / "settings" / "KarvSettings.json") << "{\n  \"id\": \"paint\",\n  \"skipAdMode\": \"no\"\n}\n";
  Engine::Assets::SetRoot(folder.string());
  KarvSettingManager::Reset();
  {
    LogCapture log;
    // The load happens here, inside the block, so that the capture sees its error; the reference
    // is no longer used by the time Reset runs below.
    const KarvSettings& settings = KarvSettingManager::GetSettings();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "KarvSettings.json:3: member \"skipAdMode\" must be true or false"))
        << log.Dump();
    // The id comes before the bad member and is kept, while skipAdMode falls back to its default
    // of false.
    EXPECT_EQ(settings.id, "paint");
    EXPECT_FALSE(settings.skipAdMode);
  }
  KarvSettingManager::Reset();
  Engine::Assets::SetRoot(previous);
  std::filesystem::remove_all(folder);
}

TEST(KarvSettingManagerTest, EveryAccessWarnsOfTheTestSwitches) {
  struct Case {
    bool testMode, skipAdMode;
    std::vector<std::string> warnings;
  };
  const std::vector<Case> cases = {
      {false, false, {}},
      {true, false, {"!!! TEST MODE !!!"}},
      {false, true, {"!!! SKIP REWARD AD MODE !!!"}},
      {true, true, {"!!! TEST MODE !!!", "!!! SKIP REWARD AD MODE !!!"}},
  };
  for (const Case& c : cases) {
    KarvSettings settings;
    settings.testMode = c.testMode;
    settings.skipAdMode = c.skipAdMode;
    // Puts the record in place directly, so no file is read and the only lines logged can come
    // from the access itself.
    KarvSettingManager::SetSettings(settings);
    // The second call shows that the warnings come with each access and not only with the first.
    for (int call = 0; call < 2; ++call) {
      // A new capture for each call; with a shared one, the second comparison would see the lines
      // of both calls.
      LogCapture log;
      KarvSettingManager::GetSettings();
      std::vector<std::string> lines;
      for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.level, LogLevel::Warning);
        lines.push_back(line.text);
      }
      // The comparison also fixes the order: with both switches on, the test mode warning comes
      // first.
      EXPECT_EQ(lines, c.warnings) << "test " << c.testMode << " skip " << c.skipAdMode << " call " << call;
    }
  }
  // The last row leaves both switches on, and later tests in this process would otherwise get that
  // record.
  KarvSettingManager::Reset();
}

}  // namespace
