// The opening of the paint room as a new player plays it, through taps only and on the virtual clock:
// from the title through the tutorial, the white and red sub-rooms and the first two locks to the
// colour sample's fan; then what the store holds, and a restart that continues from it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "karv/state/RoomModel.h"
#include "karv/services/TextAssetManager.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/inputs/BucketInput.h"
#include "rooms/paint/inputs/GradationInput.h"
#include "tests/karv/testing/PastTheTitle.h"
#include "tests/rooms/paint/PaintRoom.h"

namespace {

using namespace Paint;

namespace fs = std::filesystem;
using Engine::Headless;
using Engine::Preferences;

const std::string STAGE = "Canvas/Stage/";
const std::string ROOM = STAGE + "RoomView/";
const std::string BUTTONS = STAGE + "RoomButtons/";

class OpeningScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("karv_paint_opening_" + std::to_string(::getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override {
    Preferences::OpenInMemory();
    fs::remove_all(dir);
  }

  // A run of the game: a fresh stage on the store file, past the advertising start-up, on the title.
  void StartRun(Headless& stage) {
    Preferences::Open((dir / "prefs.json").string());
    KarvTest::PassTheTitle("ja");
    ASSERT_TRUE(stage.LoadScene("Title"));
    stage.RunFrames(2);
  }
  // The title's button, then the loading screen, until the room scene has its curtain lifted.
  void EnterRoom(Headless& stage, const char* button) {
    Tap(stage, STAGE + button);
    ASSERT_TRUE(stage.RunUntil([] { return Engine::SceneManager::ActiveSceneName() == "Main"; }, 10));
    stage.RunFor(0.5);
    ASSERT_NE(PaintTest::LoadedModel(), nullptr);
  }

  static void Tap(Headless& stage, const std::string& path, int times = 1) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(stage.Tap(path)) << path << ": " << stage.Error();
  }
  static Karv::RoomModel& Model() { return *PaintTest::LoadedModel(); }
  static std::string Face() { return Model().currentFace.GetValue(); }
  static bool Shown(const std::string& path) {
    Engine::SceneObject* object = Headless::Find(path);
    return object && object->ActiveInHierarchy();
  }
  static std::string Said() { return Model().currentMessage.GetValue(); }
  static std::string Message(const std::string& key) { return Karv::TextAssetManager::GetMessage(key); }
  // The icon of an item in its slot of the inventory bar.
  static std::string Icon(Items item) {
    const auto& data = Model().roomConfiguration.itemData.at(static_cast<std::size_t>(item));
    return STAGE + "InventoryBar/ItemBox/ItemSlot" + std::to_string(data.slot) + "/" + Karv::NameOf(item);
  }
  // Taps each unit of a lock as often as its state in the key asks, then the enter button.
  static void Solve(Headless& stage, const std::string& lock, const std::vector<std::string>& buttons,
                    const std::vector<int>& key) {
    for (std::size_t i = 0; i < buttons.size(); ++i) Tap(stage, lock + buttons[i], key[i]);
    Tap(stage, lock + "InputEnterButton");
  }

  fs::path dir;
};

TEST_F(OpeningScenario, FromTheTitleToTheColourSampleAndBackByContinue) {
  {
    PaintTest::GameAssets assets;
    Headless stage;
    StartRun(stage);
    EnterRoom(stage, "New");
    ASSERT_EQ(Face(), "Door");

    // The tutorial closes once, and the room greets the player once.
    ASSERT_TRUE(Shown(STAGE + "Tutorial"));
    Tap(stage, STAGE + "Tutorial/Close");
    stage.RunFor(0.5);
    EXPECT_TRUE(Model().GetFlag(Flags::First));
    EXPECT_EQ(Said(), Message(MessageKey::first));

    // The bare door opens onto the white room, where the palette lies.
    Tap(stage, ROOM + "Door/" + NMDoor::doorRect);
    stage.RunFor(0.6);
    ASSERT_EQ(Face(), "SubRoomWhite");
    Tap(stage, ROOM + "SubRoomWhite/" + NMSubRoomWhite::palette);
    EXPECT_EQ(Model().GetItemCount(Items::Palette), 1);
    EXPECT_EQ(Said(), Message(MessageKey::get_item_palette));

    // Back to the door, left twice to the closet, up to the wall shelf and its bucket lock.
    Tap(stage, BUTTONS + "BackButton");
    stage.RunFor(0.3);
    ASSERT_EQ(Face(), "Door");
    Tap(stage, BUTTONS + "LeftButton");
    stage.RunFor(0.3);
    EXPECT_EQ(Face(), "WallExit");
    Tap(stage, BUTTONS + "LeftButton");
    stage.RunFor(0.3);
    ASSERT_EQ(Face(), "Closet");
    Tap(stage, ROOM + "Closet/" + NMCloset::wallShelfRect);
    stage.RunFor(0.3);
    ASSERT_EQ(Face(), "WallShelf");
    Tap(stage, ROOM + "WallShelf/" + NMWallShelf::bucketInputRect);
    stage.RunFor(0.3);
    ASSERT_EQ(Model().inputViewed.GetValue(), "BucketInput");
    std::vector<std::string> bucketButtons;
    for (int i = 0; i < BucketInput::BUTTON_COUNT; ++i)
      bucketButtons.push_back(BucketInput::BUTTON_PREFIX + std::to_string(i));
    Solve(stage, STAGE + "InputView/BucketInput/", bucketButtons, BucketInput::KEY);
    EXPECT_TRUE(Model().GetFlag(Flags::BucketInputUnlocked));
    // The view closes with the jingle, then the box opens on the red paint.
    stage.RunFor(1.2);
    EXPECT_EQ(Model().inputViewed.GetValue(), "");
    Tap(stage, ROOM + "WallShelf/" + NMWallShelf::redPaint);
    EXPECT_EQ(Model().GetItemCount(Items::RedPaint), 1);

    // Back round to the door, and the red paint on it.
    Tap(stage, BUTTONS + "BackButton");
    stage.RunFor(0.3);
    ASSERT_EQ(Face(), "Closet");
    Tap(stage, BUTTONS + "RightButton");
    stage.RunFor(0.3);
    Tap(stage, BUTTONS + "RightButton");
    stage.RunFor(0.3);
    ASSERT_EQ(Face(), "Door");
    Tap(stage, Icon(Items::RedPaint) + "/Button");
    ASSERT_TRUE(Model().IsItemSelected(Items::RedPaint));
    Tap(stage, ROOM + "Door/" + NMDoor::doorRect);
    stage.RunFor(0.7);
    EXPECT_TRUE(Model().GetFlag(Flags::DoorPaintedRed));
    EXPECT_EQ(Model().GetCustom(CustomFlags::DoorPaintState), DoorPaintState::RED);

    // The red door leads into the red room, which says that it changed.
    Tap(stage, ROOM + "Door/" + NMDoor::doorRect);
    stage.RunFor(0.6);
    ASSERT_EQ(Face(), "SubRoomRed");
    EXPECT_EQ(Said(), Message(MessageKey::subroom_painted));
    Tap(stage, ROOM + "SubRoomRed/" + NMSubRoomRed::gradationInputRect);
    stage.RunFor(0.3);
    ASSERT_EQ(Model().inputViewed.GetValue(), "GradationInput");
    Solve(stage, STAGE + "InputView/GradationInput/", GradationInput::BUTTONS, GradationInput::KEY);
    EXPECT_TRUE(Model().GetFlag(Flags::GradationInputUnlocked));
    stage.RunFor(1.2);
    Tap(stage, ROOM + "SubRoomRed/" + NMSubRoomRed::colorSample);
    EXPECT_EQ(Model().GetItemCount(Items::ColorSample), 1);

    // The colour sample: selected, then its close-up, whose deck fans out at a tap.
    Tap(stage, Icon(Items::ColorSample) + "/Button");
    Tap(stage, Icon(Items::ColorSample) + "/Button");
    stage.RunFor(0.5);
    ASSERT_EQ(Model().itemViewed.GetValue(), "ColorSample");
    const std::string sample = STAGE + "ItemView/ColorSample/";
    Tap(stage, sample + NMColorSample::base);
    stage.RunFor(0.5);
    EXPECT_TRUE(Shown(sample + NMColorSample::colorSampleSortView));
    EXPECT_FALSE(Shown(sample + NMColorSample::base));

    // The store holds that progress and nothing more: seven flags, two items, the red coat.
    const std::vector<Flags> set = {
        Flags::First,          Flags::GetItemPalette,         Flags::BucketInputUnlocked, Flags::GetItemRedPaint,
        Flags::DoorPaintedRed, Flags::GradationInputUnlocked, Flags::GetItemColorSample};
    for (int f = 0; f <= static_cast<int>(Flags::DoorOpened); ++f) {
      const Flags flag = static_cast<Flags>(f);
      const bool expected = std::find(set.begin(), set.end(), flag) != set.end();
      EXPECT_EQ(Preferences::GetInt(Karv::NameOf(flag)), expected ? 1 : 0) << Karv::NameOf(flag);
    }
    std::map<std::string, int> counts;
    for (int i = 0; i <= static_cast<int>(Items::PictogramStencil); ++i) {
      const std::string name = Karv::NameOf(static_cast<Items>(i));
      const int count = Preferences::GetInt(name + Karv::RoomModel::NUMBER_SUFFIX);
      if (count != 0) counts[name] = count;
    }
    EXPECT_EQ(counts, (std::map<std::string, int>{{"ColorSample", 1}, {"Palette", 1}}));
    EXPECT_EQ(Preferences::GetInt("DoorPaintState" + std::string(Karv::RoomModel::CUSTOM_SUFFIX)), DoorPaintState::RED);
    EXPECT_EQ(Preferences::GetInt("AirConditionerTemperature" + std::string(Karv::RoomModel::CUSTOM_SUFFIX), -1),
              AirConditionerTemperature::MIDDLE);
  }

  // A new run continues: the same things in the bar, the door in its red coat.
  PaintTest::GameAssets assets;
  Headless stage;
  StartRun(stage);
  EnterRoom(stage, "Continue");
  EXPECT_EQ(Face(), "Door");
  EXPECT_FALSE(Shown(STAGE + "Tutorial")) << "the tutorial belongs to the first start";
  EXPECT_TRUE(Shown(Icon(Items::Palette)));
  EXPECT_TRUE(Shown(Icon(Items::ColorSample)));
  EXPECT_FALSE(Shown(Icon(Items::RedPaint)));
  EXPECT_EQ(Model().GetCustom(CustomFlags::DoorPaintState), DoorPaintState::RED);
  auto* red = Headless::Find(ROOM + "Door/" + NMDoor::paintRed)->GetComponent<Engine::Image>();
  ASSERT_NE(red, nullptr);
  EXPECT_TRUE(Shown(ROOM + "Door/" + NMDoor::paintRed));
  EXPECT_EQ(red->GetMaterialFloat("_FadePosition"), 1.0f) << "the coat is on, not fading in";
}

}  // namespace
