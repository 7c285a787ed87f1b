// The test room played in its full room scene (the framework's frame, templates/RoomFrame.xml, with
// the test room's faces, lock and items), entered from the game's loading scene and driven by taps
// through the real input path: the curtain, navigation, pickups that survive a restart, combinations,
// a language switch from the settings box, and the back key over the windows and boxes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Headless.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/karv/testing/PastTheTitle.h"
#include "tests/karv/testroom/TestRoom.h"
#include "karv/state/RoomModel.h"
#include "karv/scenes/MainController.h"
#include "karv/room/RoomView.h"
#include "karv/network/CounterAPI.h"
#include "karv/dialogs/AlertBoxManager.h"
#include "karv/scenes/ContainerConfiguration.h"
#include "karv/settings/GameSettings.h"
#include "karv/base/PaletteUtils.h"
#include "karv/settings/PrefsManager.h"
#include "karv/dialogs/DialogBox.h"
#include "karv/dialogs/PolicyBox.h"
#include "karv/settings/KarvSettingManager.h"
#include "tests/karv/testroom/TestRoomItems.h"

using Engine::Headless;

namespace {

constexpr const char* STAGE = "Canvas/Stage/";

struct RoomFrameScenario : ::testing::Test {
  std::string previousAssets = Engine::Assets::Root();
  Headless stage;

  void SetUp() override {
    KarvTest::PassTheTitle();
    Engine::Assets::SetRoot(TestRoom::JoinedAssetFolder());
    // The room's messages, hints and sounds, kept across scene changes like the manager set they stand
    // in for.
    Engine::Scene* managers = TestRoom::LoadItemManagers(Karv::TextAsset::Load(TestRoom::HINTS_ASSET));
    Engine::SceneManager::DontDestroyOnLoad(managers->Roots().front().get());
  }
  void TearDown() override { Engine::Assets::SetRoot(previousAssets); }

  // Title's choice, then Loading; runs until the room scene has replaced it.
  void Enter(bool load) {
    Karv::GameSettings::load = load;
    ASSERT_TRUE(stage.LoadScene("Loading"));
    for (int frame = 0; frame < 120 && Engine::SceneManager::ActiveSceneName() != "Main"; ++frame) stage.RunFrames(1);
    ASSERT_EQ(Engine::SceneManager::ActiveSceneName(), "Main");
  }
  // Enters and waits out the curtain; the tutorial that opens on a device's first visit is closed.
  void EnterAndLook(bool load = false) {
    Enter(load);
    stage.RunFor(0.3);
    if (Shown("Canvas/Stage/Tutorial")) {
      Tap("Tutorial/Close");
      stage.RunFor(0.3);
    }
  }

  void Tap(const std::string& path) { ASSERT_TRUE(stage.Tap(STAGE + path)) << path << ": " << stage.Error(); }
  static bool Shown(const std::string& path) {
    Engine::SceneObject* object = Headless::Find(path);
    return object && object->ActiveInHierarchy();
  }
  static Karv::RoomModel* Model() { return TestRoom::LoadedModel(); }
  static std::string Caption() {
    auto* text = Headless::Find("Canvas/Stage/MessageBox")->GetComponent<Engine::Text>();
    return text ? text->GetText() : "?";
  }
  static std::string Icon(const std::string& slot, const std::string& item) {
    return std::string(STAGE) + "InventoryBar/ItemBox/" + slot + "/" + item;
  }
  void TapIcon(const std::string& slot, const std::string& item) {
    Tap("InventoryBar/ItemBox/" + slot + "/" + item + "/Button");
  }
  void PickUpKey() {
    Tap("RoomView/Front/Box");
    Tap("RoomView/Front/BoxOpened/Key");
  }
  // The back key, as the driver's "key back" sends it, and time for any fade.
  void PressBack() {
    Engine::Input::BackKey();
    stage.RunFrames(1);
    stage.RunFor(0.3);
  }
  static bool QuitDialogShown() {
    Engine::SceneObject* text = Headless::Find("Canvas/Stage/DialogBox/Window/Text");
    auto* label = text && text->ActiveInHierarchy() ? text->GetComponentInChildren<Engine::Text>() : nullptr;
    return label && label->GetText() == "ゲームを終了しますか？";
  }
  void PickUpCoin() {
    Tap("RoomButtons/LeftButton");
    Tap("RoomView/Back/Coin");
    Tap("RoomButtons/RightButton");
  }
};

TEST_F(RoomFrameScenario, TheLoadingScreenGivesWayToTheRoomBehindTheCurtainAndTheFrameIsWired) {
  Engine::LogCapture log;
  Enter(false);
  // The room is there but still covered; the curtain lifts within its fade.
  EXPECT_TRUE(Shown("Canvas/Curtain"));
  EXPECT_TRUE(Shown("Canvas/Stage/RoomView/Front"));
  stage.RunFor(0.3);
  EXPECT_FALSE(Shown("Canvas/Curtain"));
  EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << log.Dump();

  // The dialog manager comes with the manager set and knows the room for the settings box.
  Karv::AlertBoxManager* dialogs = Karv::AlertBoxManager::Instance();
  ASSERT_NE(dialogs, nullptr);
  EXPECT_EQ(dialogs->Object()->Path(), "ManagerMaster/AlertBoxManager");
  EXPECT_EQ(Karv::AlertBoxManager::GetRoomModel(), Model());
  // So does the statistics client, which must outlive the room for the escape's answer.
  Karv::CounterAPI* counter = Karv::CounterAPI::Instance();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->Object()->Path(), "ManagerMaster/CounterAPI");
  // The web layout's objects are gone; the lock panel went in before the window's close button.
  EXPECT_EQ(Headless::Find("Canvas/Stage/RoomWebUI"), nullptr);
  Engine::SceneObject* lock = Headless::Find("Canvas/Stage/InputView/DoorLock");
  ASSERT_NE(lock, nullptr);
  EXPECT_LT(lock->SiblingIndex(), Headless::Find("Canvas/Stage/InputView/CloseButton")->SiblingIndex());
}

TEST_F(RoomFrameScenario, BackFromTheCloseUpReturnsToWhicheverFaceItWasReachedFrom) {
  EnterAndLook();
  Karv::RoomModel* model = Model();
  ASSERT_NE(model, nullptr);
  Tap("RoomButtons/UpButton");
  EXPECT_EQ(model->currentFace.GetValue(), "BoxZoom");
  Tap("RoomButtons/BackButton");
  EXPECT_EQ(model->currentFace.GetValue(), "Front");

  Tap("RoomButtons/LeftButton");
  EXPECT_EQ(model->currentFace.GetValue(), "Back");
  EXPECT_TRUE(Shown("Canvas/Stage/RoomView/Back"));
  Tap("RoomButtons/UpButton");
  Tap("RoomButtons/BackButton");
  EXPECT_EQ(model->currentFace.GetValue(), "Back");
  EXPECT_FALSE(Shown("Canvas/Stage/RoomView/Front"));
}

TEST_F(RoomFrameScenario, APickupHidesItsPictureShowsItsIconAndCaptionAndSurvivesARestartWithContinue) {
  // A room sets its accent when its configuration is built, before the views are initialised.
  Karv::PaletteUtils::accsent = Engine::Color(0.2f, 0.4f, 0.9f, 1);
  EnterAndLook();
  PickUpKey();
  EXPECT_FALSE(Shown("Canvas/Stage/RoomView/Front/BoxOpened/Key"));
  EXPECT_TRUE(Shown(Icon("ItemSlot0", "Key")));
  EXPECT_EQ(Caption(), "鍵を手に入れた。");
  EXPECT_TRUE(Shown("Canvas/Stage/MessageBand"));

  // The icon's marker wears the room's accent once the key is selected.
  TapIcon("ItemSlot0", "Key");
  ASSERT_TRUE(Shown(Icon("ItemSlot0", "Key") + "/Selected"));
  auto* marker = Headless::Find(Icon("ItemSlot0", "Key") + "/Selected/Image")->GetComponent<Engine::Image>();
  EXPECT_EQ(marker->GetColor(), Karv::PaletteUtils::accsent);

  // The caption and its band go after 5 s.
  stage.RunFor(5.1);
  EXPECT_EQ(Caption(), "");
  EXPECT_FALSE(Shown("Canvas/Stage/MessageBand"));

  EnterAndLook(true);
  EXPECT_TRUE(Shown("Canvas/Stage/RoomView/Front/BoxOpened"));
  EXPECT_FALSE(Shown("Canvas/Stage/RoomView/Front/BoxOpened/Key"));
  EXPECT_TRUE(Shown(Icon("ItemSlot0", "Key")));
  EXPECT_FALSE(Shown(Icon("ItemSlot0", "Key") + "/Selected"));  // selection is not kept

  // New game: the room starts over.
  EnterAndLook(false);
  EXPECT_FALSE(Shown(Icon("ItemSlot0", "Key")));
  EXPECT_TRUE(Shown("Canvas/Stage/RoomView/Front/Box"));
}

TEST_F(RoomFrameScenario, KeyAndCoinMakeTheLampFromEitherCloseUp) {
  struct Case {
    const char *openSlot, *open, *selectSlot, *select;
  } cases[] = {{"ItemSlot1", "Coin", "ItemSlot0", "Key"}, {"ItemSlot0", "Key", "ItemSlot1", "Coin"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("close-up of ") + c.open);
    EnterAndLook(false);
    PickUpKey();
    PickUpCoin();
    TapIcon(c.openSlot, c.open);
    TapIcon(c.openSlot, c.open);  // the second tap opens the close-up
    ASSERT_TRUE(Shown(std::string("Canvas/Stage/ItemView/") + c.open));
    TapIcon(c.selectSlot, c.select);  // the window leaves the bar free
    Tap(std::string("ItemView/") + c.open + "/Base");
    Karv::RoomModel* model = Model();
    EXPECT_EQ(model->GetItemCount("Lamp"), 1);
    EXPECT_EQ(model->GetItemCount("Key"), 0);
    EXPECT_EQ(model->GetItemCount("Coin"), 0);
    EXPECT_EQ(model->SelectedItemName(), "Lamp");
    EXPECT_TRUE(Shown(Icon("ItemSlot1", "Lamp")));
    EXPECT_EQ(Caption(), "ランプができた。");
  }
}

TEST_F(RoomFrameScenario, TheSettingsBoxSwitchesTheOpenRoomToEnglish) {
  EnterAndLook();
  PickUpKey();
  ASSERT_EQ(Caption(), "鍵を手に入れた。");
  Tap("TopBar/SettingsButton");
  stage.RunFor(0.3);
  Tap("SettingsBox/Window/Language");
  EXPECT_EQ(Karv::GameSettings::language, Karv::LanguageType::En);
  // The open caption and the (closed) tutorial follow at once; later messages come in English.
  EXPECT_EQ(Caption(), "You got the key.");
  EXPECT_TRUE(Headless::Find("Canvas/Stage/Tutorial/TextEn")->ActiveSelf());
  EXPECT_FALSE(Headless::Find("Canvas/Stage/Tutorial/TextJa")->ActiveSelf());
  Tap("SettingsBox/Window/Language");
  EXPECT_EQ(Caption(), "鍵を手に入れた。");
  EXPECT_TRUE(Headless::Find("Canvas/Stage/Tutorial/TextJa")->ActiveSelf());
}

TEST_F(RoomFrameScenario, TheBackKeyAsksToQuitInTheRoom) {
  EnterAndLook();
  Engine::Input::BackKey();
  stage.RunFrames(1);
  stage.RunFor(0.3);
  ASSERT_TRUE(Shown("Canvas/Stage/DialogBox"));
  Tap("DialogBox/Window/Mob/Choice2");  // "No": the game goes on
  stage.RunFor(0.3);
  EXPECT_EQ(Headless::Find("Canvas/Stage/DialogBox"), nullptr);
  EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "Main");
}

// Over the room the back key first closes what lies on top, the way its own close button does (the
// frame rate from before it opened comes back, the model forgets the window); only with nothing
// open does it ask to quit.
TEST_F(RoomFrameScenario, TheBackKeyClosesTheTopmostWindowFirstAndOnlyThenAsksToQuit) {
  Karv::KarvSettings settings = Karv::KarvSettingManager::GetSettings();
  settings.skipAdMode = true;  // the hint window opens without an advertisement
  Karv::KarvSettingManager::SetSettings(settings);
  const auto openKeyCloseUp = [this] {
    TapIcon("ItemSlot0", "Key");
    TapIcon("ItemSlot0", "Key");
  };
  struct Case {
    const char* what;
    std::function<void()> open;
    std::vector<std::string> closedInTurn;  // topmost first
  };
  const std::vector<Case> cases = {
      {"the key's close-up", openKeyCloseUp, {"ItemView"}},
      {"the door's code lock", [this] { Tap("RoomView/Front/Door"); }, {"InputView"}},
      {"the hint window", [this] { Tap("TopBar/HintButtonPlace/HintButton"); }, {"Hint"}},
      {"the tutorial, from the settings",
       [this] {
         Tap("TopBar/SettingsButton");
         stage.RunFor(0.3);
         Tap("SettingsBox/Window/Tutorial");
         stage.RunFor(0.3);
       },
       {"Tutorial"}},
      {"the close-up over the code lock",
       [&] {
         Tap("RoomView/Front/Door");
         openKeyCloseUp();
       },
       {"ItemView", "InputView"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnterAndLook();
    PickUpKey();
    Karv::RoomModel* model = Model();
    const int frameRate = Engine::Time::TargetFrameRate();
    c.open();
    for (const std::string& window : c.closedInTurn) {
      ASSERT_TRUE(Shown(STAGE + window)) << window;
      PressBack();
      EXPECT_FALSE(Shown(STAGE + window)) << window;
      EXPECT_FALSE(Shown("Canvas/Stage/DialogBox")) << "no quit dialog while " << window << " was open";
    }
    EXPECT_EQ(model->itemViewed.GetValue(), "");
    EXPECT_EQ(model->inputViewed.GetValue(), "");
    EXPECT_FALSE(model->tutorialVisible.GetValue());
    EXPECT_EQ(Engine::Time::TargetFrameRate(), frameRate);
    PressBack();
    ASSERT_TRUE(QuitDialogShown());
    Tap("DialogBox/Window/Mob/Choice2");
    stage.RunFor(0.3);
  }
}

// A box opened over a window keeps its own rule: a dialog closes on the back key and leaves the
// window open; the consent box ignores the key, and so does everything under it.
TEST_F(RoomFrameScenario, ABoxOverAWindowTakesTheBackKeyByItsOwnRule) {
  EnterAndLook();
  Tap("RoomView/Front/Door");
  ASSERT_TRUE(Shown("Canvas/Stage/InputView"));
  int chosen = 0;
  Karv::DialogBox* dialog = Karv::AlertBoxManager::CreateDialogBox();
  ASSERT_NE(dialog, nullptr);
  dialog->Show(
      "よろしいですか？", "Sure?", "はい", "Yes", "いいえ", "No", [&] { ++chosen; }, [&] { ++chosen; });
  stage.RunFor(0.3);
  PressBack();
  EXPECT_FALSE(Shown("Canvas/Stage/DialogBox"));
  EXPECT_EQ(chosen, 0);
  EXPECT_EQ(Model()->inputViewed.GetValue(), "DoorLock") << "the press went to the dialog only";

  Engine::Preferences::DeleteKey(Karv::PrefsManager::POLICY_ACCEPTED_KEY);
  Karv::GameSettings::language = Karv::LanguageType::En;
  Karv::PolicyBox* policy = Karv::AlertBoxManager::CreatePolicyBox();
  ASSERT_NE(policy, nullptr);
  policy->Show([] {});
  stage.RunFor(0.3);
  ASSERT_TRUE(Shown("Canvas/Stage/PolicyBox"));
  PressBack();
  EXPECT_TRUE(Shown("Canvas/Stage/PolicyBox"));
  EXPECT_EQ(Model()->inputViewed.GetValue(), "DoorLock");
  EXPECT_FALSE(Shown("Canvas/Stage/DialogBox"));
}

TEST_F(RoomFrameScenario, TheEscapeCoversTheRoomWithTheCurtainBeforeTheEndScreen) {
  EnterAndLook();
  Karv::RoomView* roomView = Karv::MainController::roomView();
  ASSERT_NE(roomView, nullptr);
  roomView->Escape(*Model());
  stage.RunFor(Karv::MainController::ESCAPE_DELAY_SECONDS + 0.1);
  ASSERT_EQ(Engine::SceneManager::ActiveSceneName(), "Main");
  EXPECT_TRUE(Shown("Canvas/Curtain"));
  auto* curtain = Headless::Find("Canvas/Curtain")->GetComponent<Engine::CanvasGroup>();
  EXPECT_GT(curtain->Alpha(), 0.2f);
  EXPECT_LT(curtain->Alpha(), 0.8f);
  stage.RunFor(0.2);
  EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "End");
}

}  // namespace
