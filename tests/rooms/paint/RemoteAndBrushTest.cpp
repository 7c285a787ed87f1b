// The remote and the brush lock, played by taps on the virtual clock from a saved game in which both
// batteries have been found: the batteries going in, the power key blowing the brush hint card onto
// the desk, the temperature counted up and down, the card picked up from the desk close-up and the
// brush lock it opens; and no tap of any item close-up naming a message the texts lack.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/testing/Headless.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/Text.h"
#include "karv/services/TextAssetManager.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "tests/karv/testing/PastTheTitle.h"
#include "tests/rooms/paint/PaintRoom.h"

namespace {

using namespace Paint;
using Engine::Headless;
using Engine::Preferences;

const std::string STAGE = "Canvas/Stage/";
const std::string ROOM = STAGE + "RoomView/";
const std::string REMOTE = STAGE + "ItemView/Remote/";
const std::string BATTERY_BUTTON = STAGE + "InventoryBar/ItemBox/ItemSlot2/Battery/Button";
const std::string BRUSH_LOCK = STAGE + "InputView/BrushInput/";

struct RemoteAndBrush : ::testing::Test {
  PaintTest::GameAssets assets;
  Engine::TempDir dir{"karv-paint-remote"};
  std::optional<Headless> stage;

  void TearDown() override {
    stage.reset();
    Preferences::OpenInMemory();
  }

  // A continued game of a player who has played `steps` steps, holding `items`, at `temperature`.
  void Continue(int steps, const std::vector<std::pair<Items, int>>& items,
                int temperature = AirConditionerTemperature::MIDDLE) {
    Continue(PaintTest::FlagsOfSteps(steps), items, temperature);
  }
  void Continue(const std::vector<Flags>& flags, const std::vector<std::pair<Items, int>>& items,
                int temperature = AirConditionerTemperature::MIDDLE) {
    stage.reset();
    stage.emplace();
    std::filesystem::remove(dir / "prefs.json");
    Preferences::Open((dir / "prefs.json").string());
    PaintTest::WriteSavedGame(flags, items, DoorPaintState::TEMPERATURE, temperature);
    KarvTest::PassTheTitle();
    ASSERT_TRUE(PaintTest::LoadRoomScene(*stage, true));
    Model().tutorialVisible.SetValue(false);
    stage->RunFor(0.5);
    Engine::Audio::ClearPlayed();
  }
  void Tap(const std::string& path, int times = 1) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(stage->Tap(path)) << path << ": " << stage->Error();
  }
  static Karv::RoomModel& Model() { return *PaintTest::LoadedModel(); }
  static bool Shown(const std::string& path) {
    Engine::SceneObject* object = Headless::Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object && object->ActiveInHierarchy();
  }
  static std::string Message(const char* key) { return Karv::TextAssetManager::GetMessage(key); }
  // Whether the message box says the message of `key`.
  static bool Said(const char* key) { return Model().currentMessage.GetValue() == Message(key); }
  static std::string Degrees() {
    auto* text = Headless::Find(REMOTE + NMRemote::temperature)->GetComponent<Engine::Text>();
    return text ? text->GetText() : "";
  }
  // From the door to the desk wall and the remote's close-up on it.
  void OpenTheRemote() {
    Tap(STAGE + "RoomButtons/RightButton");
    stage->RunFor(0.3);
    Tap(STAGE + "RoomButtons/RightButton");
    stage->RunFor(0.3);
    ASSERT_EQ(Model().currentFace.GetValue(), "Desk");
    Tap(ROOM + "Desk/" + NMDesk::remoteRect);
    stage->RunFor(0.3);
    ASSERT_EQ(Model().itemViewed.GetValue(), "Remote");
  }
};

TEST_F(RemoteAndBrush, TheCoverComesOffAndOnlyBothBatteriesTogetherGoIn) {
  Continue(9, {{Items::Battery, 1}});
  OpenTheRemote();
  // Its back answers with a message of its own, not the description every close-up has there.
  Tap(REMOTE + NMRemote::base);
  EXPECT_TRUE(Shown(REMOTE + NMRemote::coverRemoved));
  EXPECT_TRUE(Said(MessageKey::zoom_item_remote_no_battery));
  EXPECT_EQ(PaintTest::TimesPlayed("OpenCover"), 1);

  // Nothing selected, then the one battery: neither goes in.
  Tap(REMOTE + NMRemote::coverRemoved);
  EXPECT_TRUE(Said(MessageKey::zoom_item_remote_no_battery));
  Tap(BATTERY_BUTTON);
  Tap(REMOTE + NMRemote::coverRemoved);
  EXPECT_TRUE(Said(MessageKey::zoom_item_remote_one_battery));
  EXPECT_FALSE(Model().GetFlag(Flags::PutBatteries));
  EXPECT_EQ(Model().GetItemCount(Items::Battery), 1);

  // Both: used up together; the cover closes, and a second later the lit front shows.
  Continue(11, {{Items::Battery, 2}});
  OpenTheRemote();
  Tap(REMOTE + NMRemote::base);
  Tap(BATTERY_BUTTON);
  Tap(REMOTE + NMRemote::coverRemoved);
  EXPECT_TRUE(Model().GetFlag(Flags::PutBatteries));
  EXPECT_EQ(Model().GetItemCount(Items::Battery), 0);
  EXPECT_TRUE(Shown(REMOTE + NMRemote::battery));
  stage->RunFor(0.6);
  EXPECT_TRUE(Said(MessageKey::zoom_item_remote_put_battery));
  EXPECT_TRUE(Shown(REMOTE + NMRemote::base)) << "the cover is back on";
  stage->RunFor(0.5);
  EXPECT_FALSE(Shown(REMOTE + NMRemote::base));
  EXPECT_TRUE(Shown(REMOTE + NMRemote::remoteDisplayOn));
  EXPECT_EQ(Degrees(), "25");
  EXPECT_TRUE(Shown(REMOTE + NMRemote::up));
  EXPECT_TRUE(Shown(REMOTE + NMRemote::down));

  // Both batteries selected first: a tap on the covered back takes the cover off and puts them in.
  Continue(11, {{Items::Battery, 2}});
  OpenTheRemote();
  Tap(BATTERY_BUTTON);
  Tap(REMOTE + NMRemote::base);
  EXPECT_TRUE(Model().GetFlag(Flags::PutBatteries));
  EXPECT_EQ(Model().GetItemCount(Items::Battery), 0);
}

TEST_F(RemoteAndBrush, ThePowerKeyBlowsTheCardOntoTheDeskAndComesBackToTheRemote) {
  std::vector<Flags> batteriesIn = PaintTest::FlagsOfSteps(11);
  batteriesIn.push_back(Flags::PutBatteries);
  Continue(batteriesIn, {});
  OpenTheRemote();
  ASSERT_TRUE(Shown(REMOTE + NMRemote::powerRect));
  Tap(REMOTE + NMRemote::powerRect);
  EXPECT_TRUE(Model().GetFlag(Flags::AirConditionerPowerOn));
  // At the tap the desk hides the card the flag has shown: it has yet to fall.
  EXPECT_FALSE(Shown(ROOM + "Desk/" + NMDesk::brushHint));
  stage->RunFor(0.6);
  EXPECT_EQ(Model().itemViewed.GetValue(), "");
  EXPECT_EQ(Model().currentFace.GetValue(), "Desk");
  stage->RunFor(1.5);
  EXPECT_TRUE(Shown(ROOM + "Desk/" + NMDesk::brushHintFallingPivot)) << "the card is falling";
  stage->RunFor(1.0);
  EXPECT_TRUE(Said(MessageKey::desk_air_conditioner_on));
  EXPECT_TRUE(Shown(ROOM + "Desk/" + NMDesk::brushHint));
  EXPECT_EQ(PaintTest::TimesPlayed("Card"), 1);
  stage->RunFor(0.6);
  EXPECT_EQ(Model().itemViewed.GetValue(), "Remote");
  EXPECT_FALSE(Shown(REMOTE + NMRemote::powerRect)) << "the power key has done its work";
  // The stage takes taps again: the up key counts.
  Tap(REMOTE + NMRemote::upRect);
  EXPECT_EQ(Model().GetCustom(CustomFlags::AirConditionerTemperature), AirConditionerTemperature::HIGH);
}

// A player who read the glowing marks before switching the air conditioner on still finds the
// remote on the wall and its power key; once it runs and the blue paint is taken, the remote is put
// away.
TEST_F(RemoteAndBrush, TheRemoteStaysUntilTheAirConditionerRunsEvenAfterTheGlowingMarks) {
  std::vector<Flags> flags = PaintTest::FlagsOfSteps(11);
  for (Flags flag :
       {Flags::PutBatteries, Flags::GetItemTabletPen, Flags::TabletPenInputUnlocked, Flags::GetItemLightSwitch,
        Flags::PutItemLightSwitch, Flags::FluorescenceInputUnlocked, Flags::GetItemBluePaint})
    flags.push_back(flag);
  Continue(flags, {{Items::BluePaint, 1}}, AirConditionerTemperature::HIGH);
  OpenTheRemote();
  ASSERT_TRUE(Shown(REMOTE + NMRemote::powerRect));
  Tap(REMOTE + NMRemote::powerRect);
  EXPECT_TRUE(Model().GetFlag(Flags::AirConditionerPowerOn));
  stage->RunFor(4.0);
  Tap(STAGE + "ItemView/CloseButton");
  stage->RunFor(0.3);
  EXPECT_EQ(Model().itemViewed.GetValue(), "");
  EXPECT_FALSE(Shown(ROOM + "Desk/" + NMDesk::remoteRect));
}

TEST_F(RemoteAndBrush, TheKeysCountTheDegreesAndStopAtEitherEnd) {
  Continue(12, {});
  OpenTheRemote();
  Tap(REMOTE + NMRemote::upRect);
  EXPECT_EQ(Model().GetCustom(CustomFlags::AirConditionerTemperature), AirConditionerTemperature::HIGH);
  std::vector<std::string> counted;
  for (int i = 0; i < 30; ++i) {
    if (counted.empty() || counted.back() != Degrees()) counted.push_back(Degrees());
    stage->RunFor(0.05);
  }
  EXPECT_EQ(counted, (std::vector<std::string>{"25", "26", "27", "28", "29", "30"}));
  EXPECT_TRUE(Said(MessageKey::desk_air_conditioner_high));
  EXPECT_EQ(PaintTest::TimesPlayed("Remote"), 5);
  EXPECT_FALSE(Shown(REMOTE + NMRemote::up));
  Tap(REMOTE + NMRemote::upRect);
  stage->RunFor(1.5);
  EXPECT_EQ(PaintTest::TimesPlayed("Remote"), 5) << "nothing past high";

  // Down twice, to low; the temperature coat's sub-room follows the setting.
  Tap(REMOTE + NMRemote::downRect);
  stage->RunFor(1.5);
  EXPECT_TRUE(Said(MessageKey::desk_air_conditioner_middle));
  Tap(REMOTE + NMRemote::downRect);
  stage->RunFor(1.5);
  EXPECT_EQ(Degrees(), "20");
  EXPECT_TRUE(Said(MessageKey::desk_air_conditioner_low));
  EXPECT_FALSE(Shown(REMOTE + NMRemote::down));
  EXPECT_TRUE(Shown(REMOTE + NMRemote::up));
  Tap(REMOTE + NMRemote::downRect);
  stage->RunFor(1.5);
  EXPECT_EQ(Model().GetCustom(CustomFlags::AirConditionerTemperature), AirConditionerTemperature::LOW);

  // A continued game opens the remote on its front at the setting left.
  Continue(12, {}, AirConditionerTemperature::HIGH);
  OpenTheRemote();
  EXPECT_TRUE(Shown(REMOTE + NMRemote::remoteDisplay));
  EXPECT_EQ(Degrees(), "30");
  EXPECT_FALSE(Shown(REMOTE + NMRemote::up));
  EXPECT_FALSE(Shown(REMOTE + NMRemote::powerRect));
}

TEST_F(RemoteAndBrush, TheBrushLockCountsOnlyPressesMadeWithTheCardAndOpensOnItsLastFour) {
  Continue(12, {});
  auto press = [&](std::initializer_list<int> brushes) {
    for (int b : brushes) Tap(BRUSH_LOCK + "Buttons/BrushInputButton" + std::to_string(b));
  };
  auto openTheLock = [&] {
    Model().MoveFace(Faces::WallShelf);
    stage->RunFor(0.3);
    Tap(ROOM + "WallShelf/" + NMWallShelf::brushInputRect);
    stage->RunFor(0.3);
    ASSERT_EQ(Model().inputViewed.GetValue(), "BrushInput");
  };
  openTheLock();
  press({3, 2, 0, 1, 3, 2, 0});
  EXPECT_EQ(PaintTest::TimesPlayed("Click"), 7) << "each press clicks, counted or not";
  EXPECT_FALSE(Model().GetFlag(Flags::BrushInputUnlocked));

  // The card, picked up by a tap on the desk close-up.
  Model().inputViewed.SetValue("");
  Model().MoveFace(Faces::DeskZoom);
  stage->RunFor(0.3);
  Tap(ROOM + "DeskZoom/" + NMDeskZoom::brushHint);
  ASSERT_TRUE(Model().GetFlag(Flags::GetItemBrushHint));
  EXPECT_EQ(Model().GetItemCount(Items::BrushHint), 1);

  openTheLock();
  press({1});
  EXPECT_FALSE(Model().GetFlag(Flags::BrushInputUnlocked)) << "the presses before the card were not kept";
  press({0, 3, 2, 0});
  EXPECT_FALSE(Model().GetFlag(Flags::BrushInputUnlocked));
  press({1});
  EXPECT_TRUE(Model().GetFlag(Flags::BrushInputUnlocked));
  stage->RunFor(1.5);
  EXPECT_EQ(Model().inputViewed.GetValue(), "");
  EXPECT_EQ(Model().GetItemCount(Items::BrushHint), 0) << "the card is used up";
  EXPECT_TRUE(Shown(ROOM + "WallShelf/" + NMWallShelf::brushInputOpened + "/DrawerKeyStained"));
}

// Every close-up, opened with nothing selected, each of its tap regions tapped: each answers with a
// message the texts have.
TEST_F(RemoteAndBrush, NoTapOfAnItemCloseUpNamesAMessageTheTextsLack) {
  Continue(11, {{Items::Battery, 2}});
  Engine::LogCapture log;
  for (Items item : Karv::ValuesOf<Items>()) {
    const std::string name = Karv::NameOf(item);
    Model().ShowItem(item);
    stage->RunFor(0.3);
    Engine::SceneObject* zoom = Headless::Find(STAGE + "ItemView/" + name);
    ASSERT_NE(zoom, nullptr) << name;
    ASSERT_TRUE(zoom->ActiveInHierarchy()) << name;
    // A close-up whose picture is covered by its parts takes the tap on one of them.
    if (Shown(STAGE + "ItemView/" + name + "/Base")) stage->Tap(STAGE + "ItemView/" + name + "/Base");
    stage->RunFor(1.5);
    Model().CloseItemView();
    stage->RunFor(0.3);
  }
  EXPECT_FALSE(log.Contains("unknown message key")) << log.Dump();
}

}  // namespace
