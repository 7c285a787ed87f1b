// The title and end screens played through taps on the headless stage, with the test room behind the
// loading screen and the real statistics server counting: New with and without a saved game,
// Continue with its interstitial, the consent box of an English first start, and the escaper's rank
// on the end screen.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdsStandIn.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/http/HttpClient.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Headless.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "karv/network/CounterAPI.h"
#include "karv/state/RoomModel.h"
#include "karv/scenes/MainController.h"
#include "karv/screens/EndController.h"
#include "karv/room/RoomView.h"
#include "karv/settings/GameSettings.h"
#include "karv/settings/KarvSettingManager.h"
#include "karv/settings/PrefsManager.h"
#include "tests/karv/testroom/TestRoom.h"
#include "tests/karv/testroom/TestRoomItems.h"
#include "tests/server/ServerHarness.h"

using Engine::AdKind;
using Engine::AdsStandIn;
using Engine::Headless;

namespace {

using StatsTest::SharedCertificate;

// Each test gets its own instance, so each starts its own server process on its own temporary
// SQLite file and the counts begin at zero. The tests can therefore expect exact totals such as
// one play and no escape. A test's usual order is UseDevice or WriteSavedGame first, then
// OpenTitle, then taps, and RequestsDone before the counts are compared.
struct TitleEndScenario : ::testing::Test {
  // Read while the fixture is constructed, before SetUp points the asset root at the test room, so
  // TearDown can put the old root back.
  std::string previousAssets = Engine::Assets::Root();
  Headless stage;
  // Not owned: Engine::Device holds the object, and each UseDevice call replaces both it and this
  // pointer.
  Engine::RecordingDevice* device = nullptr;
  // Declared before the server because members are destroyed in reverse order: the server process
  // object goes first, then the folder holding its database and log.
  StatsTest::TempDir serverDir;
  std::unique_ptr<StatsTest::ServerProcess> server;
  Engine::LogCapture log;

  void SetUp() override {
    SKIP_WITHOUT_STATS_SERVER();
    ASSERT_TRUE(SharedCertificate().made);
    Engine::Log::SetEcho(false);
    // The same certificate the server is started with below; it has to be accepted as an authority
    // for the game's HTTPS client to talk to this server.
    Engine::HttpClient::SetExtraCaFile(SharedCertificate().cert.string());
    server = std::make_unique<StatsTest::ServerProcess>(
        std::vector<std::string>{"--sqlite", (serverDir.Path() / "stats.sqlite").string(), "--room", "paint",
                                 "--rate-limit", "0", "--cert", SharedCertificate().cert.string(), "--key",
                                 SharedCertificate().key.string()},
        serverDir.Path() / "server.log");
    ASSERT_TRUE(server->Started()) << server->Log();
    // This must follow the server's start, because the port is only known then. The id has to
    // equal the server's --room value, or the game would report to a room the server was not
    // given.
    Karv::KarvSettings settings = Karv::KarvSettingManager::GetSettings();
    settings.host = "127.0.0.1:" + std::to_string(server->Port());
    settings.id = "paint";
    Karv::KarvSettingManager::SetSettings(settings);

    Engine::Assets::SetRoot(TestRoom::JoinedAssetFolder());
    // The room's messages and sounds, kept across scene changes like the manager set they stand in for.
    Engine::SceneManager::DontDestroyOnLoad(TestRoom::LoadItemManagers()->Roots().front().get());
    // Japanese is the default since it needs no consent; a test wanting English calls UseDevice
    // again before it opens the title.
    UseDevice("ja");
  }
  // GoogleTest calls this even when SetUp skipped or failed, so nothing here may rely on a running
  // server.
  void TearDown() override {
    Engine::HttpClient::SetExtraCaFile("");
    Engine::Assets::SetRoot(previousAssets);
  }

  // The raw pointer is taken before the move, which leaves the unique_ptr empty.
  void UseDevice(const std::string& language) {
    auto recording = std::make_unique<Engine::RecordingDevice>();
    recording->language = language;
    device = recording.get();
    Engine::Device::Set(std::move(recording));
  }
  // What an earlier run left: a room with its box opened.
  static void WriteSavedGame() {
    // Both entries matter: the first belongs to the marker PrefsManager keeps for a saved game,
    // the second is the room flag the tests look for after New or Continue.
    Engine::Preferences::SetInt(Karv::PrefsManager::FIRST_KEY, 1);
    Engine::Preferences::SetInt("BoxOpened", 1);
  }

  bool RunUntil(const std::function<bool()>& done, double seconds) { return stage.RunUntil(done, seconds); }
  bool RunUntilScene(const std::string& name, double seconds = 5) {
    return RunUntil([&] { return Engine::SceneManager::ActiveSceneName() == name; }, seconds);
  }
  // Waits up to 15 seconds for the game's client to have nothing pending. Called before counts are
  // compared, as a report still on its way would not be in them.
  bool RequestsDone() {
    return RunUntil([] { return Karv::CounterAPI::RecordedInstance()->PendingCount() == 0; }, 15);
  }
  // The counts on the server, asked through the game's own client.
  std::optional<std::pair<int, int>> ServerCounts() {
    // Stays empty if no answer comes in time. An empty optional never equals a pair, so a timeout
    // fails the comparison instead of passing as (0, 0).
    std::optional<std::pair<int, int>> counts;
    Karv::CounterAPI::RequestGetPlayAndComplete([&](int play, int complete) { counts = {play, complete}; });
    RunUntil([&] { return counts.has_value(); }, 15);
    return counts;
  }

  // The path is relative to Canvas/Stage, while Shown and TextAt take the full path. A failed
  // ASSERT here returns from this helper only, so the test itself runs on. Where a tap may or
  // should fail, the tests call stage.Tap directly.
  void Tap(const std::string& path) { ASSERT_TRUE(stage.Tap("Canvas/Stage/" + path)) << path << ": " << stage.Error(); }
  // False for an object that does not exist as well as for an inactive one.
  static bool Shown(const std::string& path) {
    Engine::SceneObject* object = Headless::Find(path);
    return object && object->ActiveInHierarchy();
  }
  // Gives "?" when the object or its text is missing, so a wrong path shows up as a failed
  // comparison rather than a crash.
  static std::string TextAt(const std::string& path) {
    Engine::SceneObject* object = Headless::Find(path);
    auto* text = object ? object->GetComponentInChildren<Engine::Text>(true) : nullptr;
    return text ? text->GetText() : "?";
  }
  // Needs the title scene loaded: the lookup is dereferenced unchecked.
  static bool ContinueEnabled() {
    return Headless::Find("Canvas/Stage/Continue")->GetComponent<Engine::Button>()->IsInteractable();
  }
  void OpenTitle() {
    ASSERT_TRUE(stage.LoadScene("Title"));
    stage.RunFrames(2);
  }
};

TEST_F(TitleEndScenario, NewWithoutASavedGameReportsAPlayAndLeadsThroughTheLoadingDotsIntoTheRoom) {
  OpenTitle();
  EXPECT_FALSE(ContinueEnabled()) << "nothing to continue on a first start";
  // The tap has to land even though the button is disabled; what is tested is that the scene does
  // not change afterwards.
  Tap("Continue");
  stage.RunFor(0.3);
  EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "Title");

  Tap("New");
  EXPECT_FALSE(Shown("Canvas/Stage/DialogBox")) << "no saved game: no question";
  // The fade, faster than any server could read the play: the report must outlive the title.
  for (int frame = 0; frame < 30 && Engine::SceneManager::ActiveSceneName() == "Title"; ++frame) stage.RunFrames(1);
  ASSERT_EQ(Engine::SceneManager::ActiveSceneName(), "Loading");
  // The dots count up, a quarter of a second apart, until the room has loaded behind them.
  std::vector<std::string> shown;
  ASSERT_TRUE(RunUntil(
      [&] {
        // Any scene other than Loading ends the wait; that it is Main is checked separately below.
        if (Engine::SceneManager::ActiveSceneName() != "Loading") return true;
        const std::string text = TextAt("Canvas/Stage/WaitText");
        // Stored only when it differs from the last one, so a text that stays for many frames
        // counts once.
        if (shown.empty() || shown.back() != text) shown.push_back(text);
        return false;
      },
      5));
  ASSERT_FALSE(shown.empty());
  const std::vector<std::string> cycle = {"Now Loading\n", "Now Loading\n.", "Now Loading\n..", "Now Loading\n..."};
  // The texts repeat after the fourth: the fifth has i = 4, and 4 % 4 = 0 expects the line without
  // dots again.
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], cycle[i % cycle.size()]) << i;
  ASSERT_TRUE(RunUntilScene("Main"));
  ASSERT_NE(TestRoom::LoadedModel(), nullptr);
  EXPECT_FALSE(Karv::GameSettings::load);

  ASSERT_TRUE(RequestsDone()) << log.Dump();
  EXPECT_EQ(ServerCounts(), std::make_pair(1, 0)) << log.Dump();
}

TEST_F(TitleEndScenario, NewOverASavedGameAsksFirstCancelKeepsItAndOkStartsAfresh) {
  WriteSavedGame();
  OpenTitle();
  EXPECT_TRUE(ContinueEnabled());

  Tap("New");
  stage.RunFor(0.3);
  ASSERT_TRUE(Shown("Canvas/Stage/DialogBox"));
  EXPECT_EQ(TextAt("Canvas/Stage/DialogBox/Window/Text"), "セーブデータは削除されます。\nよろしいですか？");
  EXPECT_EQ(TextAt("Canvas/Stage/DialogBox/Window/Mob/Choice1"), "はい");
  EXPECT_EQ(TextAt("Canvas/Stage/DialogBox/Window/Mob/Choice2"), "いいえ");
  Tap("DialogBox/Window/Mob/Choice2");
  stage.RunFor(1.0);
  EXPECT_FALSE(Shown("Canvas/Stage/DialogBox"));
  EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "Title");
  // Cancelling must leave both the saved-game marker and the room's own entry untouched.
  EXPECT_TRUE(Karv::PrefsManager::SaveDataExists());
  EXPECT_EQ(Engine::Preferences::GetInt("BoxOpened"), 1);

  Tap("New");
  stage.RunFor(0.3);
  Tap("DialogBox/Window/Mob/Choice1");
  ASSERT_TRUE(RunUntilScene("Main"));
  Karv::RoomModel* model = TestRoom::LoadedModel();
  ASSERT_NE(model, nullptr);
  EXPECT_FALSE(model->GetFlag(TestRoom::Flags::BoxOpened)) << "the new game starts with the box closed";
  EXPECT_EQ(Engine::Preferences::GetInt("BoxOpened"), 0);
  ASSERT_TRUE(RequestsDone()) << log.Dump();
  // New was tapped twice here; had the cancelled one been reported too, the first count would be
  // 2.
  EXPECT_EQ(ServerCounts(), std::make_pair(1, 0)) << "one play, for OK only\n" << log.Dump();
}

TEST_F(TitleEndScenario, ContinueResumesTheSavedGameBehindOneInterstitial) {
  WriteSavedGame();
  OpenTitle();
  // Japanese: no consent needed, the interstitial loads at once.
  ASSERT_TRUE(RunUntil([] { return AdsStandIn::LoadCount(AdKind::Interstitial) == 1; }, 2));
  stage.RunFrames(2);
  Tap("Continue");
  // The result is ignored, since it does not matter whether this tap lands, only that no second
  // interstitial is shown.
  stage.Tap("Canvas/Stage/Continue");  // a second tap in the fade
  EXPECT_TRUE(Karv::GameSettings::load);
  EXPECT_EQ(AdsStandIn::ShowCount(AdKind::Interstitial), 1);
  ASSERT_TRUE(RunUntilScene("Main"));
  stage.RunFor(0.5);
  EXPECT_EQ(AdsStandIn::ShowCount(AdKind::Interstitial), 1);
  EXPECT_NE(AdsStandIn::ShownCard(), nullptr) << "the card stays over the room until it is closed";
  Karv::RoomModel* model = TestRoom::LoadedModel();
  ASSERT_NE(model, nullptr);
  EXPECT_TRUE(model->GetFlag(TestRoom::Flags::BoxOpened)) << "the saved room is resumed";
  ASSERT_TRUE(RequestsDone());
  // Zeros here are a real answer from the server, not a missing one.
  EXPECT_EQ(ServerCounts(), std::make_pair(0, 0)) << "continuing is no new play";
}

TEST_F(TitleEndScenario, AnEnglishFirstStartAsksForConsentAndTheBackKeyCannotCloseTheBox) {
  // Replaces the Japanese device from SetUp before the title is loaded.
  UseDevice("en");
  OpenTitle();
  stage.RunFor(0.5);
  ASSERT_TRUE(Shown("Canvas/Stage/PolicyBox"));
  EXPECT_EQ(TextAt("Canvas/Stage/GameTitle"), "<size=25>Escape Game</size>\nTEST ROOM");
  Engine::Input::BackKey();
  stage.RunFor(0.5);
  EXPECT_TRUE(Shown("Canvas/Stage/PolicyBox"));
  EXPECT_FALSE(Shown("Canvas/Stage/DialogBox")) << "nor does the back key ask to quit over it";
  // Until consent is given no ad of either kind may be loaded, so the sum must be 0.
  EXPECT_EQ(AdsStandIn::LoadCount(AdKind::Banner) + AdsStandIn::LoadCount(AdKind::Interstitial), 0);
  // The box keeps New out of reach until the player accepts.
  EXPECT_FALSE(stage.Tap("Canvas/Stage/New"));

  Tap("PolicyBox/Window/AcceptButton");
  stage.RunFor(0.5);
  EXPECT_FALSE(Shown("Canvas/Stage/PolicyBox"));
  EXPECT_TRUE(Karv::PrefsManager::IsPolicyAccepted());
  EXPECT_EQ(AdsStandIn::LoadCount(AdKind::Banner), 2);
  EXPECT_EQ(AdsStandIn::LoadCount(AdKind::Interstitial), 1);
}

TEST_F(TitleEndScenario, TheEndScreenAddsTheRankOnceTheServerHasCountedTheEscape) {
  UseDevice("en");
  // Accepted in advance, otherwise the consent box would cover New.
  Karv::PrefsManager::SavePolicyAccepted();
  OpenTitle();
  // Two players escaped before this one.
  for (int earlier = 0; earlier < 2; ++earlier) Karv::CounterAPI::RequestSendComplete([](const std::string&) {});
  // The two earlier escapes must have been counted before this player's, or the rank below could
  // come out lower than 3.
  ASSERT_TRUE(RequestsDone());
  Tap("New");
  ASSERT_TRUE(RunUntilScene("Main"));
  stage.RunFor(0.3);
  Karv::RoomView* roomView = Karv::MainController::roomView();
  ASSERT_NE(roomView, nullptr);
  // Triggers the escape directly instead of solving the room through taps.
  roomView->Escape(*TestRoom::LoadedModel());
  ASSERT_TRUE(RunUntilScene("End"));
  stage.RunFrames(1);
  // rfind with position 0 tests for a prefix. Only the first line is compared, because the rank
  // may or may not have arrived by this frame.
  EXPECT_EQ(TextAt("Canvas/Stage/Card/Counter").rfind("Completed!\n", 0), 0u) << TextAt("Canvas/Stage/Card/Counter");
  ASSERT_TRUE(RunUntil([] { return Karv::EndController::HasResponsed(); }, 15)) << log.Dump();
  // One more frame lets the screen put the received rank into its text.
  stage.RunFrames(1);
  EXPECT_EQ(TextAt("Canvas/Stage/Card/Counter"),
            "Completed!\nYou are the <size=40>3</size>rd person who escaped from this room.");
  EXPECT_EQ(TextAt("Canvas/Stage/Card/Thanks"), "Thank you for playing!\nWe'd love to get your feedback.");
  // One play from New; three escapes, the two sent earlier plus this one, which matches the rank
  // shown.
  EXPECT_EQ(ServerCounts(), std::make_pair(1, 3));
}

}  // namespace
