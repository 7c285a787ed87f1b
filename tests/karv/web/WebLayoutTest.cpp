// The framework's web layout, played headless on the web platform: the test room in the framework's
// room frame on a landscape page, driven by taps through the real input path. The page fits the
// stage to its height with no banners; the phone's parts are gone and the web's work: the
// inventory's zoom button and selection marker, the caption that fits its message and moves with
// the windows and the up button, the dialog's web row, the hint window of the web.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Headless.h"
#include "engine/ui/Text.h"
#include "karv/hints/MobHint.h"
#include "karv/hints/WebHint.h"
#include "karv/messages/WebMessageBox.h"
#include "karv/services/DisplayManager.h"
#include "karv/settings/GameSettings.h"
#include "karv/state/RoomModel.h"
#include "tests/karv/testing/PastTheTitle.h"
#include "tests/karv/testroom/TestRoom.h"
#include "tests/karv/testroom/TestRoomItems.h"

using Engine::Headless;
using Karv::DisplayManager;
using Karv::DisplayPlatform;

namespace {

// Ends in a slash because Tap puts it before the short paths the tests pass. ICON and FRAME below
// are already full paths for Find and Shown, so handing one of them to Tap would double the
// prefix.
constexpr const char* STAGE = "Canvas/Stage/";
constexpr const char* ICON = "Canvas/Stage/WebInventoryBar/ItemBox/ItemSlot0/Key";
constexpr const char* FRAME = "Canvas/Stage/WebMessage/WebMessageFrame";

struct WebLayout : ::testing::Test {
  // Read when the fixture is constructed, before SetUp moves the asset root, so TearDown can put
  // the old root back.
  std::string previousAssets = Engine::Assets::Root();
  std::unique_ptr<Headless> stage;

  void SetUp() override {
    KarvTest::PassTheTitle("en");
    stage = std::make_unique<Headless>(1280, 720);  // a new stage resets the game: the platform after it
    DisplayManager::SetPlatform(DisplayPlatform::Web);
    Engine::Assets::SetRoot(TestRoom::JoinedAssetFolder());
    Engine::Scene* managers = TestRoom::LoadItemManagers(Karv::TextAsset::Load(TestRoom::HINTS_ASSET));
    // The managers' root object is marked to outlive scene changes, since SetUp goes on to load
    // "Loading" and then waits for "Main". Without the mark it would go with the scene it came
    // from.
    Engine::SceneManager::DontDestroyOnLoad(managers->Roots().front().get());
    Karv::GameSettings::load = false;
    ASSERT_TRUE(stage->LoadScene("Loading"));
    // Runs one frame at a time and stops as soon as "Main" is the active scene. The limit of 120
    // frames keeps a stuck load from hanging the run; the assertion after the loop then reports
    // it.
    for (int frame = 0; frame < 120 && Engine::SceneManager::ActiveSceneName() != "Main"; ++frame) stage->RunFrames(1);
    ASSERT_EQ(Engine::SceneManager::ActiveSceneName(), "Main");
    stage->RunFor(0.3);
    if (Shown("Canvas/Stage/Tutorial")) {
      Tap("Tutorial/Close");
      stage->RunFor(0.3);
    }
  }
  // The stage goes first, while the platform and assets it was built on are still set. Both
  // settings are static and outlive the fixture, and the WebPlatform test expects to find Mob
  // before it has set anything.
  void TearDown() override {
    stage.reset();
    DisplayManager::SetPlatform(DisplayPlatform::Mob);
    Engine::Assets::SetRoot(previousAssets);
  }

  // A failed ASSERT leaves only this helper, not the test that called it, so the steps after a
  // missed tap still run and may fail as well. The first failure reported is the one to read.
  void Tap(const std::string& path) { ASSERT_TRUE(stage->Tap(STAGE + path)) << path << ": " << stage->Error(); }
  // False for a missing object as well as for a hidden one. Where the difference matters, the
  // tests compare Find with nullptr instead.
  static bool Shown(const std::string& path) {
    Engine::SceneObject* object = Headless::Find(path);
    return object && object->ActiveInHierarchy();
  }
  static Karv::RoomModel& Model() { return *TestRoom::LoadedModel(); }
  static Engine::Rect WorldRect(const std::string& path) { return Headless::Find(path)->Rect().WorldBounds(); }
  // Leaves the key in the first slot with its pickup message showing; the caption test reads that
  // message. The time run at the end lets the inventory and caption catch up with the model.
  void PickUpKey() {
    Tap("RoomView/Front/Box");
    Tap("RoomView/Front/BoxOpened/Key");
    stage->RunFor(0.3);
  }
};

TEST(WebPlatform, TheDesktopPlaysThePhoneLayoutAndEachLayoutsPartsGoOnTheOther) {
  EXPECT_EQ(DisplayManager::GetPlatform(), DisplayPlatform::Mob);
  struct Case {
    DisplayPlatform playing, owner;
    bool removed;
  } cases[] = {{DisplayPlatform::Mob, DisplayPlatform::Web, true},
               {DisplayPlatform::Mob, DisplayPlatform::Mob, false},
               {DisplayPlatform::Web, DisplayPlatform::Mob, true},
               {DisplayPlatform::Web, DisplayPlatform::Web, false}};
  // A part is to be removed exactly when the platform being played is not its owner. Each case
  // gets a stage of its own, and the platform is set after it because a new stage resets it.
  for (const Case& c : cases) {
    Headless stage;
    DisplayManager::SetPlatform(c.playing);
    ASSERT_TRUE(stage.LoadXml(R"(<scene><object name="Part"/></scene>)"));
    Engine::SceneObject* part = Headless::Find("Part");
    EXPECT_EQ(DisplayManager::RemoveUnlessOn(c.owner, part), c.removed);
    // Removal has two stages: the part is inactive as soon as the call returns, but it can still
    // be found until a frame has run. That is why the pointer is read here and the part is looked
    // up again after RunFrames.
    EXPECT_EQ(part->ActiveSelf(), !c.removed);
    stage.RunFrames(1);
    EXPECT_EQ(Headless::Find("Part") == nullptr, c.removed);
    EXPECT_FALSE(DisplayManager::RemoveUnlessOn(c.owner, nullptr));
  }
  DisplayManager::SetPlatform(DisplayPlatform::Mob);
}

TEST_F(WebLayout, TheStageFillsThePagesHeightAndOnlyTheWebPartsRemain) {
  // 720 x 1280 units in a 1280 x 720 page: the page's whole height, centred, whatever a banner says.
  DisplayManager::SetBannerHeight(90);
  stage->RunFrames(1);
  Engine::Rect stageRect = WorldRect("Canvas/Stage");
  EXPECT_NEAR(stageRect.height, 720, 0.5);
  EXPECT_NEAR(stageRect.width, 405, 0.5);
  // The height sets the scale: 720 / 1280 = 0.5625, so the stage is 720 x 0.5625 = 405 wide and
  // starts at (1280 - 405) / 2 = 437.5. A stage that made room for the 90 set above would miss
  // these figures.
  EXPECT_NEAR(stageRect.x, (1280 - 405) / 2.0, 0.5);
  DisplayManager::SetBannerHeight(0);

  for (const char* gone : {"InventoryBar", "MessageBox", "MessageBand", "Hint"})
    EXPECT_EQ(Headless::Find(std::string(STAGE) + gone), nullptr) << gone;
  for (const char* kept : {"WebInventoryBar", "WebMessage/WebMessageFrame", "WebHint", "RoomWebUI", "InputView/WebUI"})
    EXPECT_NE(Headless::Find(std::string(STAGE) + kept), nullptr) << kept;
  EXPECT_NE(Headless::Find("Canvas/Stage/WebHint")->GetComponent<Karv::WebHint>(), nullptr);
  // The web's slots: 98 x 98 up to four slots, 98 x 85 past that.
  const int slots = TestRoom::Configuration().itemSlotCount;
  Engine::Vector2 slot = Headless::Find("Canvas/Stage/WebInventoryBar/ItemBox/ItemSlot0")->Rect().Size();
  EXPECT_EQ(slot.x, 98);
  EXPECT_EQ(slot.y, slots > 4 ? 85 : 98);
}

TEST_F(WebLayout, AnIconIsSelectedByATapZoomedByItsButtonAndClearedByItsMarker) {
  PickUpKey();
  ASSERT_TRUE(Shown(ICON));
  EXPECT_FALSE(Shown(std::string(ICON) + "/ZoomButton"));
  EXPECT_FALSE(Shown(std::string(ICON) + "/Selected"));

  Tap("WebInventoryBar/ItemBox/ItemSlot0/Key/Button");
  stage->RunFor(0.3);
  EXPECT_EQ(Model().itemSelected.GetValue(), "Key");
  EXPECT_EQ(Model().itemViewed.GetValue(), "") << "a tap on the web icon only selects";
  EXPECT_TRUE(Shown(std::string(ICON) + "/ZoomButton"));
  EXPECT_TRUE(Shown(std::string(ICON) + "/Selected"));

  Tap("WebInventoryBar/ItemBox/ItemSlot0/Key/ZoomButton");
  stage->RunFor(0.3);
  EXPECT_EQ(Model().itemViewed.GetValue(), "Key");
  // Closed through the model, not by a tap. The selection has to survive the closing, or the
  // marker's Clear button would not be there for the next tap.
  Model().CloseItemView();
  stage->RunFor(0.3);

  Tap("WebInventoryBar/ItemBox/ItemSlot0/Key/Selected/Clear");
  stage->RunFor(0.3);
  EXPECT_EQ(Model().itemSelected.GetValue(), "");
  EXPECT_FALSE(Shown(std::string(ICON) + "/ZoomButton"));
  EXPECT_FALSE(Shown(std::string(ICON) + "/Selected"));
}

TEST_F(WebLayout, TheCaptionFitsItsMessageUpToItsLimitAndStandsLowOnlyBesideTheUpButton) {
  PickUpKey();
  ASSERT_TRUE(Shown(FRAME));
  auto* text = Headless::Find(std::string(FRAME) + "/MessageBox")->GetComponent<Engine::Text>();
  EXPECT_EQ(text->GetText(), "You got the key.");
  const float shortWidth = Headless::Find(FRAME)->Rect().Size().x;
  EXPECT_LT(shortWidth, Karv::WebMessageBox::MAX_WIDTH) << "a short message, a narrow frame";
  EXPECT_GT(shortWidth, 48);

  // Setting the message on the model is enough to refit the frame. The width must now equal the
  // limit exactly, and more than one line shows that the text wrapped instead of being cut to one.
  Model().currentMessage.SetValue(
      "A message far longer than the caption's limit wraps inside it, line after line, instead of running off.");
  stage->RunFor(0.1);
  EXPECT_EQ(Headless::Find(FRAME)->Rect().Size().x, Karv::WebMessageBox::MAX_WIDTH);
  EXPECT_GT(text->GetLines().size(), 1u);

  // High while a window is open or no up button shows; low beside the up button.
  struct Step {
    const char* itemViewed;
    bool upButton;
    float y;
  } steps[] = {{"", true, Karv::WebMessageBox::LOWER_Y},
               {"Key", true, Karv::WebMessageBox::UPPER_Y},
               {"", true, Karv::WebMessageBox::LOWER_Y},
               {"", false, Karv::WebMessageBox::UPPER_Y}};
  for (const Step& s : steps) {
    Model().roomViewUpButtonVisible.SetValue(s.upButton);
    Model().itemViewed.SetValue(s.itemViewed);
    stage->RunFor(0.4);
    EXPECT_FLOAT_EQ(Headless::Find(FRAME)->Rect().AnchoredPosition().y, s.y)
        << "item view \"" << s.itemViewed << "\", up button " << s.upButton;
  }
}

TEST_F(WebLayout, TheQuitDialogUsesTheWebRow) {
  // The back key goes in through the input layer, and a frame is run for the game to pick it up
  // before time is given to the dialog.
  Engine::Input::BackKey();
  stage->RunFrames(1);
  stage->RunFor(0.3);
  ASSERT_TRUE(Shown("Canvas/Stage/DialogBox/Window/Web/Choice2"));
  EXPECT_EQ(Headless::Find("Canvas/Stage/DialogBox/Window/Mob"), nullptr);
  Tap("DialogBox/Window/Web/Choice2");
  stage->RunFor(0.3);
  EXPECT_FALSE(Shown("Canvas/Stage/DialogBox"));
}

}  // namespace
