// The settings box, the consent box, and the volume and store buttons, through taps on the real
// templates.
#include <gtest/gtest.h>

#include "engine/prefs/Preferences.h"
#include "engine/ui/Image.h"
#include "karv/state/RoomModel.h"
#include "karv/dialogs/AlertBoxManager.h"
#include "karv/dialogs/AppAlertBox.h"
#include "karv/dialogs/PolicyBox.h"
#include "karv/settings/GameSettings.h"
#include "karv/settings/KarvSettingManager.h"
#include "karv/settings/PrefsManager.h"
#include "tests/karv/dialogs/BoxFixture.h"
#include "tests/karv/testroom/TestRoom.h"

using namespace Karv;
using BoxTest::BoxFixture;
using BoxTest::ProbeController;

namespace {

// Opens boxes by a tap or through AlertBoxManager, lets them settle, taps their parts by path and
// then reads what the tap changed. The results show in shared state: the language and mute flag in
// GameSettings, the consent in PrefsManager, and the opened addresses and quit requests recorded
// by the device. Where the rows or the texts depend on language or consent, a test sets these
// before it opens the box. Checks placed between a tap and the next Settle pin down what happens
// at once, before the box has gone.
constexpr const char* BOX = "Stage/SettingsBox/Window/";

struct Settings : BoxFixture {
  // ASSERT_NE leaves only this helper, not the test that called it, so after a failed opening the
  // test still runs on into its taps.
  void Open() {
    Tap("SettingsButton");
    Settle();
    ASSERT_NE(Find("Stage/SettingsBox"), nullptr);
  }
  static std::string Row(const std::string& row) { return TextOf(BOX + row); }
  // A row counts as offered only if it exists and it and all its parents are active, so a removed
  // row and a hidden one give the same answer.
  static bool HasRow(const std::string& row) {
    Engine::SceneObject* o = Find(BOX + row);
    return o && o->ActiveInHierarchy();
  }
  // The box must be open, since the window is used without a check.
  static float WindowHeight() { return Find("Stage/SettingsBox/Window")->Rect().Size().y; }
};

}  // namespace

TEST_F(Settings, SwitchingTheLanguageRewritesTheBoxAndTellsTheScene) {
  Open();
  EXPECT_EQ(Row("Title"), "設定");
  EXPECT_EQ(Row("Sound"), "サウンド");
  // The bold tags mark the language in use; the tap moves them to the other one.
  EXPECT_EQ(Row("Language/Text"), "<b>日本語</b> / English");
  Tap(std::string(BOX) + "Language");
  EXPECT_EQ(GameSettings::language, LanguageType::En);
  // One switch tells the scene exactly once. The counter runs on, so the switch back brings it to
  // 2.
  EXPECT_EQ(ProbeController::languageUpdates, 1);
  EXPECT_EQ(Row("Title"), "Settings");
  EXPECT_EQ(Row("Sound"), "Sounds");
  EXPECT_EQ(Row("Tutorial"), "How to Play");
  EXPECT_EQ(Row("Language/Text"), "日本語 / <b>English</b>");
  Tap(std::string(BOX) + "Language");
  EXPECT_EQ(GameSettings::language, LanguageType::Ja);
  EXPECT_EQ(ProbeController::languageUpdates, 2);
  EXPECT_EQ(Row("Language"), "言語");
}

TEST_F(Settings, TheSoundRowTogglesMuteAndShowsItAtOnce) {
  Open();
  EXPECT_EQ(Row("Sound/Text"), "ON");
  Tap(std::string(BOX) + "Sound");
  EXPECT_TRUE(GameSettings::mute);
  // Read without a Settle in between: the row has to rewrite its text as part of the tap.
  EXPECT_EQ(Row("Sound/Text"), "OFF");
  PressBack();
  Settle();
  EXPECT_EQ(Find("Stage/SettingsBox"), nullptr);
}

// Which rows the box offers, by scene, language and consent.
TEST_F(Settings, RowsDependOnTheSceneTheLanguageAndConsent) {
  // The first three members set up the case, the last two say which optional rows it must show.
  struct Case {
    const char* scene;
    LanguageType language;
    bool accepted;
    bool tutorial, policy;
  };
  // Tutorial follows the scene: present in Main, absent in Title. Policy needs English and a given
  // consent together; the cases with only one of the two expect no row.
  const Case cases[] = {
      {"Main", LanguageType::Ja, true, true, false},    {"Main", LanguageType::En, false, true, false},
      {"Main", LanguageType::En, true, true, true},     {"Title", LanguageType::En, true, false, true},
      {"Title", LanguageType::Ja, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + (c.language == LanguageType::En ? " En" : " Ja") +
                 (c.accepted ? " accepted" : ""));
    // Loading comes first in each round. The second case expects no consent although the first one
    // stored it, so the load has to start from a clean store, and language and consent must be set
    // after it.
    Load(c.scene);
    GameSettings::language = c.language;
    if (c.accepted) PrefsManager::SavePolicyAccepted();
    Open();
    EXPECT_EQ(HasRow("Tutorial"), c.tutorial);
    EXPECT_EQ(HasRow("Policy"), c.policy);
    EXPECT_TRUE(HasRow("Sound") && HasRow("Language") && HasRow("OpenPolicy"));
    // Every row removed gives its height back: the card stays tight around the rows left.
    EXPECT_FLOAT_EQ(WindowHeight(), 600.0f - 88.0f * ((c.tutorial ? 0 : 1) + (c.policy ? 0 : 1)));
  }
}

TEST_F(Settings, TheTutorialRowShowsTheTutorialAndCloses) {
  auto model = TestRoom::NewModel();
  // Hidden first, so that the true read after the tap can only come from the row.
  model->tutorialVisible.SetValue(false);
  AlertBoxManager::InjectRoomModel(*model);
  Open();
  Tap(std::string(BOX) + "Tutorial");
  // Checked before the Settle: the tutorial is shown by the tap itself, not at the end of the
  // fade-out.
  EXPECT_TRUE(model->tutorialVisible.GetValue());
  Settle();
  EXPECT_EQ(Find("Stage/SettingsBox"), nullptr);
}

TEST_F(Settings, TheRoomModelIsForgottenWithItsScene) {
  auto model = TestRoom::NewModel();
  AlertBoxManager::InjectRoomModel(*model);
  // The manager hands back the very object the test owns, so the model has to outlive its use by
  // the boxes.
  ASSERT_EQ(AlertBoxManager::GetRoomModel(), model.get());
  ASSERT_TRUE(stage->LoadXml(BoxTest::SceneXml(), "Title"));
  // The model is still alive here; the null shows that the scene change dropped the pointer, not
  // that the model died.
  EXPECT_EQ(AlertBoxManager::GetRoomModel(), nullptr);
}

TEST_F(Settings, RevokingConsentStoresItAndQuitsOnlyOnOK) {
  GameSettings::language = LanguageType::En;
  // Consent and English are both needed for the Policy row to be there to tap.
  PrefsManager::SavePolicyAccepted();
  Open();
  Tap(std::string(BOX) + "Policy");
  Settle();
  EXPECT_EQ(TextOf("Stage/DialogBox/Window/Mob/Choice2"), "Cancel");
  Tap("Stage/DialogBox/Window/Mob/Choice2");
  Settle();
  EXPECT_TRUE(PrefsManager::IsPolicyAccepted());
  EXPECT_EQ(device->quitRequests, 0);
  ASSERT_NE(Find("Stage/SettingsBox"), nullptr);  // back to the settings

  Tap(std::string(BOX) + "Policy");
  Settle();
  // Taken right before the tap, so the difference counts only the saves that the OK choice makes.
  const int saves = Engine::Preferences::SaveCount();
  Tap("Stage/DialogBox/Window/Mob/Choice1");
  EXPECT_FALSE(PrefsManager::IsPolicyAccepted());
  EXPECT_EQ(Engine::Preferences::SaveCount(), saves + 1);  // the revocation reaches the disk before the end
  EXPECT_EQ(device->quitRequests, 1);
}

TEST_F(Settings, ThePolicyLinkOpensTheAddressOfTheSettingsRecord) {
  // This is a copy; the change reaches the boxes only when it is handed back with SetSettings.
  KarvSettings record = KarvSettingManager::GetSettings();
  record.privacyPolicyUrl = "https://maker.example/privacy";
  KarvSettingManager::SetSettings(record);
  Open();
  Tap(std::string(BOX) + "OpenPolicy");
  EXPECT_EQ(device->openedUrls, std::vector<std::string>{"https://maker.example/privacy"});
}

TEST_F(Settings, ThePolicyBoxIsSkippedInJapaneseOrOnceAcceptedAndOtherwiseOnlyAcceptCloses) {
  int started = 0;
  PolicyBox* box = AlertBoxManager::CreatePolicyBox();
  ASSERT_NE(box, nullptr);
  box->Show([&started] { ++started; });  // Japanese: no box, ads start at once
  // The action has already run when Show returns, without a frame in between.
  EXPECT_EQ(started, 1);
  EXPECT_EQ(AlertBoxManager::OpenBoxCount(), 0);
  // One frame is enough for the unused box to leave the scene.
  stage->RunFrames(1);
  EXPECT_EQ(Find("Stage/PolicyBox"), nullptr);

  GameSettings::language = LanguageType::En;
  AlertBoxManager::CreatePolicyBox()->Show([&started] { ++started; });
  Settle();
  // Still 1: with the box on screen, the action waits for the Accept tap.
  EXPECT_EQ(started, 1);
  EXPECT_EQ(TextOf("Stage/PolicyBox/Window/Title"), "About Ads");
  EXPECT_EQ(TextOf("Stage/PolicyBox/Window/AcceptButton"), "Accept");
  PressBack();
  Settle();
  ASSERT_NE(Find("Stage/PolicyBox"), nullptr);  // the back key does not decline
  Tap("Stage/PolicyBox/Window/PolicyLink");     // the notice's text names the policy
  EXPECT_EQ(device->openedUrls, std::vector<std::string>{KarvSettingManager::GetSettings().privacyPolicyUrl});
  Tap("Stage/PolicyBox/Window/AcceptButton");
  // The action runs with the tap, before the fade-out has settled.
  EXPECT_EQ(started, 2);
  EXPECT_TRUE(PrefsManager::IsPolicyAccepted());
  Settle();
  EXPECT_EQ(Find("Stage/PolicyBox"), nullptr);

  // The language is still English, so it is the stored consent alone that skips the box this time.
  AlertBoxManager::CreatePolicyBox()->Show([&started] { ++started; });  // accepted before
  EXPECT_EQ(started, 3);
  EXPECT_EQ(AlertBoxManager::OpenBoxCount(), 0);
}

TEST_F(Settings, TheVolumeButtonShowsTheSwitchAndFlipsIt) {
  Load("Main", R"(<instance template="templates/alert_box/VolumeToggleButton.xml" name="Volume" anchor="top-left"
        pivot="0,1" pos="16,-16"/>)");
  // The pointer is kept across the taps: the button swaps the sprite on this same image.
  auto* image = Find("Stage/Volume/Image")->GetComponent<Engine::Image>();
  EXPECT_EQ(image->Sprite(), "art/alert_box/volume.svg#On");
  Tap("Stage/Volume");
  EXPECT_TRUE(GameSettings::mute);
  EXPECT_EQ(image->Sprite(), "art/alert_box/volume.svg#Off");
  Tap("Stage/Volume");
  EXPECT_FALSE(GameSettings::mute);
  EXPECT_EQ(image->Sprite(), "art/alert_box/volume.svg#On");
}

TEST_F(Settings, TheStoreButtonsOpenTheAddressesOfTheSettings) {
  KarvSettings record = KarvSettingManager::GetSettings();
  record.appStoreId = "123456";
  record.appStoreUrl = "https://apps.apple.com/{storefront}/app/id";
  record.storePageUrl = "https://play.google.com/store/apps/details?id=";
  KarvSettingManager::SetSettings(record);
  // The ampersand would start a new query parameter in the store address, so it must come out as
  // %26.
  device->applicationIdentifier = "com.karv.room&x";
  AppAlertBox* box = AlertBoxManager::CreateAppAlertBox();
  ASSERT_NE(box, nullptr);
  box->Show();
  Settle();
  Tap("Stage/AppAlertBox/Window/AppStore");
  // Switched while the box is open: the address is built at the tap, so the same button now gives
  // us where it gave jp.
  GameSettings::language = LanguageType::En;
  Tap("Stage/AppAlertBox/Window/AppStore");
  Tap("Stage/AppAlertBox/Window/GooglePlay");
  EXPECT_EQ(device->openedUrls, (std::vector<std::string>{
                                    "https://apps.apple.com/jp/app/id123456", "https://apps.apple.com/us/app/id123456",
                                    "https://play.google.com/store/apps/details?id=com.karv.room%26x"}));
  record.appStoreId = "";
  KarvSettingManager::SetSettings(record);
  Tap("Stage/AppAlertBox/Window/AppStore");  // no identifier: nothing is opened
  EXPECT_EQ(device->openedUrls.size(), 3u);
}
