// The focus stack and the back key: one press acts once, on the focus box only, never while the stage
// is frozen or a box fades; boxes that close or vanish with their scene leave the stack.
#include <gtest/gtest.h>

#include "engine/prefs/Preferences.h"
#include "engine/tween/TweenManager.h"
#include "karv/dialogs/AlertBoxManager.h"
#include "karv/dialogs/DialogBox.h"
#include "karv/dialogs/MessageAlertBox.h"
#include "karv/services/SceneController.h"
#include "tests/karv/dialogs/BoxFixture.h"

using namespace Karv;
using BoxTest::BoxFixture;

namespace {

struct FocusStack : BoxFixture {
  int choice1 = 0, choice2 = 0;
  DialogBox* OpenDialog(const std::string& text = "Sure?") {
    DialogBox* box = AlertBoxManager::CreateDialogBox();
    EXPECT_NE(box, nullptr);
    if (box)
      box->Show(
          text, text, "はい", "Yes", "いいえ", "No", [this] { ++choice1; }, [this] { ++choice2; });
    return box;
  }
  static bool QuitDialogOpen() { return TextOf("Stage/DialogBox/Window/Text") == "ゲームを終了しますか？"; }
};

}  // namespace

TEST_F(FocusStack, BackClosesTheOpenDialogWithoutEitherChoiceThenTheNextBackAsksToQuit) {
  OpenDialog();
  Settle();
  PressBack();
  EXPECT_EQ(AlertBoxManager::OpenBoxCount(), 0);  // off the stack as soon as it starts closing
  Settle();
  EXPECT_EQ(Find("Stage/DialogBox"), nullptr);
  EXPECT_EQ(choice1 + choice2, 0);
  EXPECT_EQ(device->quitRequests, 0);  // the same press did not reach the quit listener

  PressBack();
  Settle();
  EXPECT_TRUE(QuitDialogOpen());
  PressBack();  // closes the quit dialog; the game goes on
  Settle();
  EXPECT_EQ(Find("Stage/DialogBox"), nullptr);
  EXPECT_EQ(device->quitRequests, 0);
}

TEST_F(FocusStack, OneBackPressClosesOnlyTheTopBox) {
  DialogBox* lower = OpenDialog("lower");
  Settle();
  DialogBox* upper = OpenDialog("upper");
  Settle();
  PressBack();
  EXPECT_TRUE(upper->IsClosing());
  EXPECT_FALSE(lower->IsClosing());
  Settle();
  PressBack();
  EXPECT_TRUE(lower->IsClosing());
  Settle();
  EXPECT_EQ(AlertBoxManager::OpenBoxCount(), 0);
  EXPECT_EQ(Find("Stage/DialogBox"), nullptr);
}

TEST_F(FocusStack, ClosingALowerBoxTakesThatBoxOffTheStackNotTheTopOne) {
  MessageAlertBox* lower = AlertBoxManager::CreateMessageAlertBoxWithoutButton();
  ASSERT_NE(lower, nullptr);
  lower->Show("待って", "Wait");
  Settle();
  DialogBox* upper = OpenDialog();
  Settle();
  lower->Close();  // closed by its own code, under the dialog
  Settle();
  EXPECT_TRUE(AlertBoxManager::IsFocusBox(upper->Object()));
  PressBack();
  EXPECT_TRUE(upper->IsClosing());
  Settle();
  // Nothing dead is left on the stack: the back key still reaches the quit listener.
  PressBack();
  Settle();
  EXPECT_TRUE(QuitDialogOpen());
}

TEST_F(FocusStack, BackDuringAFadeIsIgnoredAndTheBackKeyWorksAfterwards) {
  DialogBox* box = OpenDialog();
  stage->RunFrames(2);  // fading in
  PressBack();
  EXPECT_FALSE(box->IsClosing());
  Settle();
  PressBack();
  EXPECT_TRUE(box->IsClosing());
  stage->RunFrames(2);  // fading out
  PressBack();
  Settle();
  EXPECT_FALSE(QuitDialogOpen());
  EXPECT_EQ(Find("Stage/DialogBox"), nullptr);
  EXPECT_EQ(AlertBoxManager::OpenBoxCount(), 0);

  PressBack();
  Settle();
  EXPECT_TRUE(QuitDialogOpen());
}

TEST_F(FocusStack, AFadeWhoseTweenWasStoppedDoesNotHoldTheBackKeyForever) {
  DialogBox* box = OpenDialog();
  stage->RunFrames(2);
  Engine::TweenManager::KillAll();  // as any scene unload does
  stage->RunFor(1.1);
  PressBack();
  EXPECT_TRUE(box->IsClosing());
  Settle();
  EXPECT_EQ(Find("Stage/DialogBox"), nullptr);
}

TEST_F(FocusStack, BackOnAFrozenStageDoesNothingUntilItResumes) {
  DialogBox* box = OpenDialog();
  Settle();
  SceneController::Freeze();
  PressBack();
  Settle();
  EXPECT_FALSE(box->IsClosing());
  SceneController::Resume();
  PressBack();
  EXPECT_TRUE(box->IsClosing());
}

TEST_F(FocusStack, ABoxGoneWithItsSceneLeavesTheStack) {
  OpenDialog();
  Settle();
  ASSERT_EQ(AlertBoxManager::OpenBoxCount(), 1);
  ASSERT_TRUE(stage->LoadXml(BoxTest::SceneXml(), "Main"));  // the scene changes under the open box
  stage->RunFrames(1);
  EXPECT_EQ(AlertBoxManager::OpenBoxCount(), 0);
  PressBack();
  Settle();
  EXPECT_TRUE(QuitDialogOpen());
}

TEST_F(FocusStack, AChoiceRunsItsActionBeforeTheFadeOutAndASecondTapDoesNothing) {
  OpenDialog();
  Settle();
  Tap("Stage/DialogBox/Window/Mob/Choice1");
  EXPECT_EQ(choice1, 1);
  EXPECT_NE(Find("Stage/DialogBox"), nullptr);  // still fading out
  stage->TapAt({212, 768});                     // where the choice was
  Settle();
  EXPECT_EQ(choice1, 1);
  EXPECT_EQ(choice2, 0);
  EXPECT_EQ(Find("Stage/DialogBox"), nullptr);
}

TEST_F(FocusStack, TheQuitDialogsYesSavesTheStoreAndQuitsThroughTheDevice) {
  PressBack();
  Settle();
  ASSERT_TRUE(QuitDialogOpen());
  const int saves = Engine::Preferences::SaveCount();
  Tap("Stage/DialogBox/Window/Mob/Choice1");
  EXPECT_EQ(device->quitRequests, 1);
  EXPECT_EQ(Engine::Preferences::SaveCount(), saves + 1);
}

TEST_F(FocusStack, AMessageBoxRunsItsClosedActionAfterTheFadeOut) {
  int closed = 0;
  MessageAlertBox* box = AlertBoxManager::CreateMessageAlertBox();
  ASSERT_NE(box, nullptr);
  box->Show(
      "鍵がかかっている", "It is locked.", [&closed] { ++closed; }, "閉じる", "Close");
  Settle();
  EXPECT_EQ(TextOf("Stage/MessageAlertBox/Window/Text"), "鍵がかかっている");
  EXPECT_EQ(TextOf("Stage/MessageAlertBox/Window/Button/Text"), "閉じる");
  Tap("Stage/MessageAlertBox/Window/Button");
  EXPECT_EQ(closed, 0);
  Settle();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Find("Stage/MessageAlertBox"), nullptr);

  // Without an action it only goes, and the back key closes it as well.
  ASSERT_NE(AlertBoxManager::CreateMessageAlertBoxWithoutButton(), nullptr);
  Find("Stage/MessageAlertBoxWithoutButton")->GetComponent<MessageAlertBox>()->Show("待って", "Wait");
  Settle();
  PressBack();
  Settle();
  EXPECT_EQ(Find("Stage/MessageAlertBoxWithoutButton"), nullptr);
  EXPECT_EQ(closed, 1);
}

TEST_F(FocusStack, ABoxCannotBeMadeWithoutAStage) {
  Load("Main");
  Engine::SceneObject* stageObject = Find("Canvas/Stage");
  stageObject->SetName("Elsewhere");
  EXPECT_EQ(AlertBoxManager::CreateDialogBox(), nullptr);
}
