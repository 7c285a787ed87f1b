// The test room on screen, played through the real input path: navigation between faces, the
// input window and the frame rate, pickups, the escape, and the fitting of the stage.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Headless.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "karv/scenes/MainController.h"
#include "karv/state/RoomModel.h"
#include "karv/services/SceneController.h"
#include "karv/room/RoomZoomFace.h"
#include "karv/inputs/InputView.h"
#include "karv/views/OverlayRoomObject.h"
#include "karv/room/RoomView.h"
#include "karv/effects/UIEffect.h"
#include "karv/services/DisplayManager.h"
#include "karv/settings/PrefsManager.h"
#include "tests/karv/testroom/TestRoom.h"
#include "tests/karv/testroom/TestRoomViews.h"

using namespace Karv;
using Engine::Headless;

namespace {

// Loads the managers and the room scene as a game would, then lets tests act through taps and look
// at the model and the scene tree. The view and model pointers are not owned here and are set only
// once the scene has loaded.
struct RoomOnScreen : ::testing::Test {
  // Read while the fixture is being built, before SetUp points the asset root at the test room.
  std::string previousAssets = Engine::Assets::Root();
  Headless stage;
  RoomView* roomView = nullptr;
  RoomModel* model = nullptr;

  void SetUp() override {
    Engine::Assets::SetRoot(TestRoom::AssetFolder());
    // The managers stay across the room scene's load, as the manager set does in the game.
    Engine::Scene* managers = TestRoom::LoadManagers();
    Engine::SceneManager::DontDestroyOnLoad(managers->Roots().front().get());
    // A known starting rate, so the tests can tell when a window raises it and when it is put
    // back.
    Engine::Time::SetTargetFrameRate(DisplayManager::LOW_FRAME_RATE);
    // A fatal failure in SetUp makes the test framework skip the test's body, so no test runs with
    // null pointers.
    ASSERT_TRUE(stage.LoadXml(TestRoom::VIEWS_SCENE_XML, "Main"));
    stage.RunFor(UIEffect::FADE_SECONDS);  // the curtain opens
    roomView = Headless::Find("Canvas/Stage/RoomView")->GetComponent<RoomView>();
    ASSERT_NE(roomView, nullptr);
    model = TestRoom::LoadedModel();
    ASSERT_NE(model, nullptr);
  }
  void TearDown() override { Engine::Assets::SetRoot(previousAssets); }

  // The assertion ends only this helper, not the test that called it; a missed tap is recorded as
  // a failure and the test goes on.
  void Tap(const std::string& path) { ASSERT_TRUE(stage.Tap(path)) << path << ": " << stage.Error(); }
  // An object counts as shown only when its parents are active too. A path that finds nothing also
  // gives false.
  static bool Shown(const std::string& path) {
    auto* object = Headless::Find(path);
    return object && object->ActiveInHierarchy();
  }
  // Refers to the model's own value, so it follows each change of face.
  const std::string& Face() const { return model->currentFace.GetValue(); }
};

TEST_F(RoomOnScreen, EachFaceShowsExactlyTheButtonsItLeadsTo) {
  EXPECT_EQ(Face(), "Front");
  EXPECT_TRUE(Shown("Canvas/Stage/RoomView/Front"));
  EXPECT_FALSE(Shown("Canvas/Stage/RoomView/Back"));
  EXPECT_TRUE(Shown("Canvas/Stage/RoomButtons/LeftButton"));
  EXPECT_TRUE(Shown("Canvas/Stage/RoomButtons/RightButton"));
  EXPECT_TRUE(Shown("Canvas/Stage/RoomButtons/UpButton"));
  EXPECT_FALSE(Shown("Canvas/Stage/RoomButtons/BackButton"));
  EXPECT_TRUE(model->roomViewUpButtonVisible.GetValue());

  Tap("Canvas/Stage/RoomButtons/UpButton");
  EXPECT_EQ(Face(), TestRoom::BOX_ZOOM);
  EXPECT_FALSE(Shown("Canvas/Stage/RoomButtons/LeftButton"));
  EXPECT_FALSE(Shown("Canvas/Stage/RoomButtons/UpButton"));
  EXPECT_TRUE(Shown("Canvas/Stage/RoomButtons/BackButton"));
  EXPECT_FALSE(model->roomViewUpButtonVisible.GetValue());
}

TEST_F(RoomOnScreen, BackFromACloseUpReturnsToTheFaceItWasReachedFrom) {
  Tap("Canvas/Stage/RoomButtons/UpButton");
  Tap("Canvas/Stage/RoomButtons/BackButton");
  EXPECT_EQ(Face(), "Front");

  Tap("Canvas/Stage/RoomButtons/LeftButton");
  EXPECT_EQ(Face(), "Back");
  Tap("Canvas/Stage/RoomButtons/UpButton");
  EXPECT_EQ(Face(), TestRoom::BOX_ZOOM);
  // The close-up can be reached from both Front and Back, so the way back comes from the previous
  // face and not from a fixed link.
  EXPECT_EQ(roomView->PreviousFace(), "Back");
  Tap("Canvas/Stage/RoomButtons/BackButton");
  EXPECT_EQ(Face(), "Back");
  EXPECT_TRUE(Shown("Canvas/Stage/RoomView/Back"));
  EXPECT_FALSE(Shown("Canvas/Stage/RoomView/BoxZoom"));
}

TEST_F(RoomOnScreen, WritingTheCurrentFaceAgainReopensItAndItBecomesThePreviousFace) {
  Tap("Canvas/Stage/RoomButtons/LeftButton");
  // Writing an equal value still notifies. The previous face was Front after the tap and becomes
  // Back only because the second write runs the whole switch again.
  model->currentFace.SetValue("Back");
  EXPECT_EQ(roomView->PreviousFace(), "Back");
  EXPECT_TRUE(Shown("Canvas/Stage/RoomView/Back"));
}

TEST_F(RoomOnScreen, AFaceNameTheRoomLacksIsLoggedAndShowsNothing) {
  Engine::LogCapture log;
  model->currentFace.SetValue("Attic");
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Attic is not found."));
  // The old face is closed although the new name finds nothing, so the room is left without a
  // face.
  EXPECT_FALSE(Shown("Canvas/Stage/RoomView/Front"));
}

TEST_F(RoomOnScreen, FacesOverlaysAndButtonsAreReachedThroughTheRoomView) {
  EXPECT_EQ(roomView->GetFace<TestRoom::BackFace>(),
            Headless::Find("Canvas/Stage/RoomView/Back")->GetComponent<TestRoom::BackFace>());
  EXPECT_NE(roomView->GetFace<RoomZoomFace>(), nullptr);
  EXPECT_EQ(roomView->GetCurrentFace(), roomView->GetFace<TestRoom::FrontFace>());
  auto* inputView = Headless::Find("Canvas/Stage/InputView")->GetComponent<InputView>();
  EXPECT_EQ(inputView->GetInputViewContent<TestRoom::DoorLockContent>(),
            Headless::Find("Canvas/Stage/InputView/DoorLock")->GetComponent<TestRoom::DoorLockContent>());
  // A type that the window does not hold gives null instead of some other content.
  EXPECT_EQ(inputView->GetInputViewContent<TestRoom::FrontFace>(), nullptr);

  OverlayRoomObject* dark = roomView->GetOverlay("Overlays/Dark");
  ASSERT_NE(dark, nullptr);
  dark->Show();
  EXPECT_TRUE(Shown("Canvas/Stage/RoomView/Overlays/Dark"));
  // Tapped on the stage directly, because the Tap helper would fail the test when the overlay
  // takes the tap.
  stage.Tap("Canvas/Stage/RoomView/Front/Box");  // the overlay lies over it
  EXPECT_FALSE(model->GetFlag(TestRoom::Flags::BoxOpened));
  dark->Hide();
  Engine::LogCapture log;
  EXPECT_EQ(roomView->GetOverlay("Overlays/Nowhere"), nullptr);
  EXPECT_TRUE(log.Contains("Overlays/Nowhere is not found."));

  Engine::SceneObject* back = Headless::Find("Canvas/Stage/RoomButtons/BackButton");
  roomView->SetBackButtonPosition(BackButtonPosition::Left);
  // Compared with the left button's own position, so the check follows the layout if that button
  // is moved.
  EXPECT_EQ(back->Rect().AnchoredPosition(),
            Headless::Find("Canvas/Stage/RoomButtons/LeftButton")->Rect().AnchoredPosition());
  roomView->SetBackButtonPosition(BackButtonPosition::Center);
  EXPECT_EQ(back->Rect().AnchoredPosition(), Engine::Vector2(0, 45));

  roomView->SetRightButtonVisible(false);
  EXPECT_FALSE(Shown("Canvas/Stage/RoomButtons/RightButton"));
  roomView->HideButtons();
  EXPECT_FALSE(Shown("Canvas/Stage/RoomButtons/LeftButton"));
  EXPECT_FALSE(Shown("Canvas/Stage/RoomButtons/UpButton"));
}

TEST_F(RoomOnScreen, TheCloseUpsBackgroundShowsItsMessage) {
  Tap("Canvas/Stage/RoomButtons/UpButton");
  Tap("Canvas/Stage/RoomView/BoxZoom/Base");
  EXPECT_NE(model->currentMessage.GetValue().find("開かない"), std::string::npos) << model->currentMessage.GetValue();
}

TEST_F(RoomOnScreen, TheWebLayoutsObjectsAreGone) {
  // The objects are looked for after a frame has run, and have to be gone from the tree, not just
  // inactive.
  stage.RunFrames(1);
  EXPECT_EQ(Headless::Find("Canvas/Stage/RoomWebUI"), nullptr);
  EXPECT_EQ(Headless::Find("Canvas/Stage/InputView/WebUI"), nullptr);
}

TEST_F(RoomOnScreen, TheLocksWindowRunsFastWhileOpenAndItsCloseButtonRestoresTheRate) {
  EXPECT_FALSE(Shown("Canvas/Stage/InputView"));
  Tap("Canvas/Stage/RoomView/Front/Door/Knob");  // a picture over the door's region
  EXPECT_EQ(model->inputViewed.GetValue(), "DoorLock");
  EXPECT_TRUE(Shown("Canvas/Stage/InputView/DoorLock"));
  EXPECT_EQ(Engine::Time::TargetFrameRate(), DisplayManager::HIGH_FRAME_RATE);

  Tap("Canvas/Stage/InputView/CloseButton");
  EXPECT_EQ(model->inputViewed.GetValue(), "");
  EXPECT_FALSE(Shown("Canvas/Stage/InputView"));
  EXPECT_EQ(Engine::Time::TargetFrameRate(), DisplayManager::LOW_FRAME_RATE);
  EXPECT_EQ(Face(), "Front");  // the face under the window stays
}

// The rate kept is the one from before the window opened, however many units it showed since.
TEST_F(RoomOnScreen, SwitchingUnitsInAnOpenWindowKeepsTheRateToRestore) {
  // A rate that stands apart from the usual low and high ones, so the value restored at the end
  // can only be the one remembered.
  Engine::Time::SetTargetFrameRate(45);
  model->ShowInputView("DoorLock");
  EXPECT_EQ(Engine::Time::TargetFrameRate(), DisplayManager::HIGH_FRAME_RATE);
  model->ShowInputView("Spare");
  EXPECT_FALSE(Shown("Canvas/Stage/InputView/DoorLock"));
  EXPECT_TRUE(Shown("Canvas/Stage/InputView/Spare"));
  // Spare does not ask for the high rate, so switching to it drops to the low one and not to 45;
  // the remembered rate returns only with the close button.
  EXPECT_EQ(Engine::Time::TargetFrameRate(), DisplayManager::LOW_FRAME_RATE);
  Tap("Canvas/Stage/InputView/CloseButton");
  EXPECT_EQ(Engine::Time::TargetFrameRate(), 45);
  EXPECT_FALSE(Shown("Canvas/Stage/InputView"));
}

TEST_F(RoomOnScreen, AnAcceptedCodeClosesTheLockAtHalfASecondAndUnlocksAfterInputResumes) {
  Tap("Canvas/Stage/RoomView/Front/Door");
  auto* lock = Headless::Find("Canvas/Stage/InputView/DoorLock")->GetComponent<TestRoom::DoorLockContent>();
  bool resumedAtUnlock = false;
  int unlocked = 0;
  lock->PlayInputViewAccepted(
      [&] {
        ++unlocked;
        // Noted inside the callback, because by the end of the test input would have resumed
        // either way and the order could no longer be seen.
        resumedAtUnlock = !SceneController::IsFreezing();
      },
      *model, "Get");
  EXPECT_TRUE(SceneController::IsFreezing());
  // The steps add up from the call: at 0.45 s the window is still open, at 0.55 s it has closed
  // but nothing is unlocked, and at 1.05 s the callback has run once.
  stage.RunFor(0.45);
  EXPECT_EQ(model->inputViewed.GetValue(), "DoorLock");
  stage.RunFor(0.1);
  EXPECT_EQ(model->inputViewed.GetValue(), "");
  EXPECT_EQ(TestRoom::ManagersScope::Played(), std::vector<std::string>{"Get"});
  EXPECT_EQ(unlocked, 0);
  stage.RunFor(0.5);
  EXPECT_EQ(unlocked, 1);
  EXPECT_TRUE(resumedAtUnlock);
  // Closed other than by its button: the rate stays as the lock set it.
  EXPECT_EQ(Engine::Time::TargetFrameRate(), DisplayManager::HIGH_FRAME_RATE);
}

TEST_F(RoomOnScreen, ARejectedCodeShakesTheObjectBackToItsPlaceAndCompletesAtSevenTenths) {
  auto* front = Headless::Find("Canvas/Stage/RoomView/Front")->GetComponent<TestRoom::FrontFace>();
  auto* door = Headless::Find("Canvas/Stage/RoomView/Front/Door");
  // A copy taken before the shake, since the door's own position changes from frame to frame.
  const Engine::Vector2 start = door->Rect().AnchoredPosition();
  int done = 0;
  front->PlayPunchOnFailed("Door", [&] { ++done; });
  float farthest = 0;
  for (int frame = 0; frame < 18; ++frame) {  // 0.6 s at 30 frames per second
    stage.RunFrames(1);
    // Only movement to the right is measured; the peak has to lie between 5 and 15 units, with
    // 0.01 left for rounding.
    farthest = std::max(farthest, door->Rect().AnchoredPosition().x - start.x);
  }
  EXPECT_GT(farthest, 5);
  EXPECT_LE(farthest, 15.01f);
  EXPECT_TRUE(SceneController::IsFreezing());
  // Now at 0.65 s and not yet complete; the next step reaches 0.75 s, past the 0.7 s at which the
  // callback runs and input resumes.
  stage.RunFor(0.05);
  EXPECT_EQ(done, 0);
  stage.RunFor(0.1);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(SceneController::IsFreezing());
  // Compared exactly, because the door must land on its starting position; a small remainder would
  // add up over repeated failures.
  EXPECT_EQ(door->Rect().AnchoredPosition().x, start.x);
  EXPECT_EQ(door->Rect().AnchoredPosition().y, start.y);
}

// The region lies behind the box's lid: the lid must let the tap through to it.
TEST_F(RoomOnScreen, APictureOverARegionPassesItsTapAndAPickupHidesItsPicture) {
  Tap("Canvas/Stage/RoomView/Front/Box/Lid");
  EXPECT_TRUE(model->GetFlag(TestRoom::Flags::BoxOpened));
  EXPECT_FALSE(Shown("Canvas/Stage/RoomView/Front/Box"));
  EXPECT_TRUE(Shown("Canvas/Stage/RoomView/Front/BoxOpened/Key"));

  Tap("Canvas/Stage/RoomView/Front/BoxOpened/Key");
  EXPECT_EQ(model->GetItemCount(TestRoom::Items::Key), 1);
  EXPECT_TRUE(model->GetFlag(TestRoom::Flags::GetItemKey));
  EXPECT_FALSE(Shown("Canvas/Stage/RoomView/Front/BoxOpened/Key"));
  EXPECT_EQ(model->currentMessage.GetValue(), "鍵を手に入れた。");
  EXPECT_EQ(TestRoom::ManagersScope::Played(), std::vector<std::string>{"Get"});
  // The count is already stored in the preferences under the item's name with "_number" after it,
  // without a separate save.
  EXPECT_EQ(Engine::Preferences::GetInt("Key_number"), 1);
  // Hidden, it cannot be taken twice.
  EXPECT_FALSE(stage.Tap("Canvas/Stage/RoomView/Front/BoxOpened/Key"));
  EXPECT_EQ(model->GetItemCount(TestRoom::Items::Key), 1);
}

// The regions draw nothing: the key shows until it is taken, then the open box shows through.
TEST_F(RoomOnScreen, RegionsAreInvisibleAndATakenItemIsNoLongerDrawn) {
  Engine::Renderer renderer;
  Tap("Canvas/Stage/RoomView/Front/Box");
  // Draws a new frame on each call and reads the pixel at the key's own origin. The key can still
  // be found once it is hidden, so both calls read the same spot.
  auto keyPixel = [&] {
    renderer.Render();
    const Engine::Vector2 at = Engine::Input::WorldToWindow(
        Headless::Find("Canvas/Stage/RoomView/Front/BoxOpened/Key")->Rect().LocalToWorld({0, 0}));
    return renderer.PixelAt(static_cast<int>(at.x), static_cast<int>(at.y));
  };
  const Engine::Color key = keyPixel();
  // Colour parts run from 0 to 1: 0xe0 is 224 of 255, about 0.878. The tolerance of 0.02 is about
  // five steps of 255.
  EXPECT_NEAR(key.r, 0xe0 / 255.0f, 0.02f);
  EXPECT_NEAR(key.b, 0x30 / 255.0f, 0.02f);
  Tap("Canvas/Stage/RoomView/Front/BoxOpened/Key");
  const Engine::Color box = keyPixel();
  // What lies behind the key: 0xa8 is about 0.659 and 0x50 about 0.314, far enough from the key's
  // colour not to be mistaken for it.
  EXPECT_NEAR(box.r, 0xa8 / 255.0f, 0.02f);
  EXPECT_NEAR(box.b, 0x50 / 255.0f, 0.02f);
}

// A silent pickup whose picture stays (its expression ignores the flag) can be taken again and
// again; an object with its own button gets the handler and no region.
TEST_F(RoomOnScreen, PickupsMaySilentlyRepeatAndAButtonTakesTheHandlerItself) {
  auto* back = Headless::Find("Canvas/Stage/RoomView/Back")->GetComponent<TestRoom::BackFace>();
  int actions = 0;
  // Taking the lamp does not set DoorOpened, so the expression stays true and the picture stays.
  // Each tap therefore counts another lamp and runs the action again.
  back->RegisterAsItem(
      "Shelf/Lamp", TestRoom::Items::Lamp, TestRoom::Flags::LampMade, *model,
      FlagNode::Not(TestRoom::Flags::DoorOpened), "zoom.item.lamp", 0, [&] { ++actions; }, true);
  Engine::SceneObject* bell = back->Object()->AddChild("Bell");
  bell->AddComponent<Engine::Image>();
  // The button has to be there before AddOnClick, which then uses it; otherwise a region would be
  // added as a child, and the child count below would not be 0.
  bell->AddComponent<Engine::Button>();
  int rung = 0;
  back->AddOnClick(
      "Bell", [&] { ++rung; }, 20);
  EXPECT_EQ(bell->ChildCount(), 0);

  // The lamp and the bell are on the Back face, which must be the one showing before they can be
  // tapped.
  Tap("Canvas/Stage/RoomButtons/LeftButton");
  Tap("Canvas/Stage/RoomView/Back/Shelf/Lamp");
  Tap("Canvas/Stage/RoomView/Back/Shelf/Lamp");
  EXPECT_EQ(model->GetItemCount(TestRoom::Items::Lamp), 2);
  EXPECT_EQ(actions, 2);
  EXPECT_TRUE(Shown("Canvas/Stage/RoomView/Back/Shelf/Lamp"));
  EXPECT_TRUE(TestRoom::ManagersScope::Played().empty());
  EXPECT_EQ(model->currentMessage.GetValue(), "ランプ。");
  Tap("Canvas/Stage/RoomView/Back/Bell");
  EXPECT_EQ(rung, 1);
}

TEST_F(RoomOnScreen, ARegionWithAnExtentTakesTapsAroundItsPictureAndLiesBehindItsChildren) {
  Tap("Canvas/Stage/RoomButtons/LeftButton");
  auto* coin = Headless::Find("Canvas/Stage/RoomView/Back/Coin");
  ASSERT_GE(coin->ChildCount(), 1);
  // The region is the first child, and later siblings are drawn over it, so the coin's other
  // children stay in front.
  Engine::SceneObject* region = coin->Child(0);
  EXPECT_TRUE(region->GetComponent<Engine::InvisibleGraphic>());
  EXPECT_FLOAT_EQ(region->Rect().Size().x, 140);
  EXPECT_FLOAT_EQ(region->Rect().Size().y, 100);
  // 15 units right of the coin's edge, inside the extent.
  const auto corners = coin->Rect().WorldCorners();
  // Corner 2 gives the right edge, and the mean of corners 0 and 2 gives the middle height. The
  // point is outside the picture, so only the wider region can take the tap.
  const Engine::Vector2 beside{corners[2].x + 15, (corners[0].y + corners[2].y) / 2};
  ASSERT_TRUE(stage.TapAt(Engine::Input::WorldToWindow(beside))) << stage.Error();
  EXPECT_EQ(model->GetItemCount(TestRoom::Items::Coin), 1);
  EXPECT_FALSE(coin->ActiveSelf());
}

TEST_F(RoomOnScreen, TheEscapeErasesTheRoomRecordsTheCompletionAndLeavesForTheEnd) {
  // Opening the box first leaves a saved flag, so there is something for the escape to erase.
  Tap("Canvas/Stage/RoomView/Front/Box");
  int sent = 0;
  // A counter takes the sender's place and must be set before Escape, which sends right away: the
  // count is checked without running a frame.
  MainController::SetCompletionSender([&] { ++sent; });
  roomView->Escape(*model);
  EXPECT_EQ(Engine::Preferences::GetInt("BoxOpened"), 0);
  // The completion mark has to outlast the erasing of the room's data and does not count as a
  // save.
  EXPECT_EQ(Engine::Preferences::GetInt(PrefsManager::COMPLETED_KEY), 1);
  EXPECT_FALSE(PrefsManager::SaveDataExists());
  EXPECT_TRUE(SceneController::IsFreezing());
  EXPECT_EQ(sent, 1);
  // At 0.9 s the curtain has not appeared, at 1.1 s it has, and by 1.4 s the End scene is active.
  // Input is frozen from the start, so the tap in between changes nothing.
  stage.RunFor(0.9);
  EXPECT_FALSE(Shown("Canvas/Stage/Curtain"));
  stage.Tap("Canvas/Stage/RoomButtons/LeftButton");  // frozen: nobody hears it
  EXPECT_EQ(Face(), "Front");
  stage.RunFor(0.2);
  EXPECT_TRUE(Shown("Canvas/Stage/Curtain"));
  stage.RunFor(0.3);
  EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "End");
}

// Screen size and banner height in pixels, with the canvas scale expected for them.
struct ScaleCase {
  float width, height, banner, factor;
};

// The design is 720 x 1280; the stage shows whole between the banners.
TEST(DisplayManagerScale, TheStageFitsBetweenTheBanners) {
  // The factor is the smaller of width / 720 and (height - 2 x banner) / 1280. For 1536 x 2048
  // with 90 the height decides: 1868 / 1280 = 1.4594, against 2.13 for the width. For 1080 x 2340
  // with 168 the width decides: 1.5 against 1.57.
  for (const ScaleCase& c : {ScaleCase{1536, 2048, 90, 1.4594f}, ScaleCase{1080, 2340, 168, 1.5f},
                             ScaleCase{720, 1280, 0, 1}, ScaleCase{720, 1480, 100, 1}, ScaleCase{1440, 2560, 0, 2}})
    EXPECT_NEAR(DisplayManager::ScaleFactorFor(c.width, c.height, c.banner, 720, 1280), c.factor, 1e-4)
        << c.width << "x" << c.height << " banner " << c.banner;
  EXPECT_EQ(DisplayManager::GetPlatform(), DisplayPlatform::Mob);
}

TEST(DisplayManagerScale, TheStageShrinksOnceTheBannersHeightIsKnown) {
  Headless stage(1080, 1920);
  ASSERT_TRUE(
      stage.LoadXml(R"(<scene><object name="Canvas"><CanvasScaler/><DisplayManager mob-width="720" mob-height="1280"/>
      <object name="Stage"/></object></scene>)"));
  // The first frame applies the layout. Without a banner both directions give 1.5: 1080 / 720 and
  // 1920 / 1280.
  stage.RunFrames(1);
  auto* canvas = Headless::Find("Canvas");
  auto* scaler = canvas->GetComponent<Engine::CanvasScaler>();
  EXPECT_FLOAT_EQ(scaler->ScaleFactor(), 1.5f);
  EXPECT_FLOAT_EQ(Headless::Find("Canvas/Stage")->Rect().Size().x, 720);
  EXPECT_FLOAT_EQ(Headless::Find("Canvas/Stage")->Rect().Size().y, 1280);
  DisplayManager::SetBannerHeight(96);
  // Room for a banner is taken off twice, at top and bottom: (1920 - 192) / 1280 = 1.35. It takes
  // effect at once, without a frame.
  EXPECT_FLOAT_EQ(scaler->ScaleFactor(), (1 - 2 * 96.0f / 1920) * 1920 / 1280);
  Engine::Screen::SetSize(720, 1280);
  // A new screen size, unlike a new banner height, is looked at after a frame has run. The banner
  // height is kept: (1280 - 192) / 1280 = 0.85.
  stage.RunFrames(1);
  EXPECT_FLOAT_EQ(scaler->ScaleFactor(), (1 - 2 * 96.0f / 1280) * 1280 / 1280);

  // The web layout follows the screen's height against its own design size.
  auto* display = canvas->GetComponent<DisplayManager>();
  display->webWidth = 1280;
  display->webHeight = 720;
  display->AdjustWebGL();
  EXPECT_EQ(scaler->mode, Engine::CanvasScaler::Mode::ScaleWithScreenSize);
  // The screen is still 720 x 1280, so its height of 1280 over the design height of 720 gives
  // about 1.78. Neither the narrower width nor the banner height set earlier lowers it.
  EXPECT_FLOAT_EQ(scaler->ScaleFactor(), 1280.0f / 720);
  EXPECT_FLOAT_EQ(Headless::Find("Canvas/Stage")->Rect().Size().x, 1280);
}

}  // namespace
