// The box shelf's two lock boxes, played by taps on the virtual clock from a saved game at the end of
// the temperature coat: the closet's battery held. The locks themselves are the input views' own
// affair; here they open as a right code would, by their unlock flag, while their view is up.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/testing/Headless.h"
#include "engine/testing/TempDir.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "tests/karv/testing/PastTheTitle.h"
#include "tests/rooms/paint/PaintRoom.h"

namespace {

using namespace Paint;
using Engine::Headless;
using Engine::Preferences;

const std::string STAGE = "Canvas/Stage/";
const std::string ROOM = STAGE + "RoomView/";
const std::string BOXES = ROOM + "BoxShelf/";

// Steps 1 to 10 done: the first battery held, the door painted with the temperature paint.
const std::vector<Flags> BEFORE_THE_BOX_SHELF = PaintTest::FlagsOfSteps(10);

struct BoxShelf : ::testing::Test {
  PaintTest::GameAssets assets;
  Engine::TempDir dir{"karv-paint-box-shelf"};
  std::optional<Headless> stage;

  void TearDown() override {
    stage.reset();
    Preferences::OpenInMemory();
  }

  void SaveGame(std::vector<Flags> flags, const std::vector<std::pair<Items, int>>& items) {
    stage.emplace();
    std::filesystem::remove(dir / "prefs.json");
    Preferences::Open((dir / "prefs.json").string());
    PaintTest::WriteSavedGame(flags, items, DoorPaintState::TEMPERATURE);
  }
  void Continue() {
    if (!stage) {
      stage.emplace();
      Preferences::Open((dir / "prefs.json").string());
    }
    KarvTest::PassTheTitle();
    ASSERT_TRUE(PaintTest::LoadRoomScene(*stage, true));
    Model().tutorialVisible.SetValue(false);
    stage->RunFor(0.5);
    Engine::Audio::ClearPlayed();
  }
  void Restart() {
    stage.reset();
    Continue();
  }
  void Tap(const std::string& path) { ASSERT_TRUE(stage->Tap(path)) << path << ": " << stage->Error(); }
  static Karv::RoomModel& Model() { return *PaintTest::LoadedModel(); }
  static bool Shown(const std::string& path) {
    Engine::SceneObject* object = Headless::Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object && object->ActiveInHierarchy();
  }
  static int Played(const std::string& sound) { return PaintTest::TimesPlayed(sound); }
  // From the door, one step right to the shelf wall and into the box shelf.
  void WalkToTheBoxShelf() {
    Tap(STAGE + "RoomButtons/RightButton");
    stage->RunFor(0.3);
    Tap(ROOM + "Shelf/" + NMShelf::boxShelfRect);
    stage->RunFor(0.3);
    ASSERT_EQ(Model().currentFace.GetValue(), "BoxShelf");
  }
  // Taps a locked box and lets its lock open behind its view, as the right code does.
  void OpenLock(const char* rect, const char* lock, Flags unlocked) {
    Tap(BOXES + rect);
    stage->RunFor(0.3);
    ASSERT_EQ(Model().inputViewed.GetValue(), lock);
    Model().SetFlag(unlocked);
    stage->RunFor(1.2);
  }
};

TEST_F(BoxShelf, TheHistoryLockOpensItsBoxOnTheSecondBattery) {
  SaveGame(BEFORE_THE_BOX_SHELF, {{Items::Battery, 1}});
  Continue();
  WalkToTheBoxShelf();
  EXPECT_TRUE(Shown(BOXES + NMBoxShelf::historyInputDisplay));
  EXPECT_FALSE(Shown(BOXES + NMBoxShelf::historyInputOpened));

  OpenLock(NMBoxShelf::historyInputRect, "HistoryInput", Flags::HistoryInputUnlocked);
  EXPECT_EQ(Model().inputViewed.GetValue(), "");
  EXPECT_TRUE(Shown(BOXES + NMBoxShelf::historyInputOpened));
  EXPECT_FALSE(Shown(BOXES + NMBoxShelf::historyInputRect));
  EXPECT_FALSE(Shown(BOXES + NMBoxShelf::historyInputDisplay));
  EXPECT_FALSE(Shown(ROOM + "Shelf/" + NMShelf::historyInputDisplay));
  EXPECT_EQ(Played("Accept"), 1);
  EXPECT_EQ(Played("OpenBox"), 1);

  Tap(BOXES + NMBoxShelf::battery);
  stage->RunFor(0.3);
  EXPECT_TRUE(Model().GetFlag(Flags::GetItemBatteryBoxShelf));
  EXPECT_EQ(Model().GetItemCount(Items::Battery), 2);
  EXPECT_FALSE(Shown(BOXES + NMBoxShelf::battery));
}

TEST_F(BoxShelf, ThePenLockTakesThePenAndOneBoxStandsOpenAtATime) {
  std::vector<Flags> flags = BEFORE_THE_BOX_SHELF;
  flags.insert(flags.end(), {Flags::HistoryInputUnlocked, Flags::GetItemBatteryBoxShelf, Flags::GetItemTabletPen});
  SaveGame(flags, {{Items::Battery, 2}, {Items::TabletPen, 1}});
  Continue();
  WalkToTheBoxShelf();
  // An unlocked box opens at a tap, without its lock.
  Tap(BOXES + NMBoxShelf::historyInputRect);
  stage->RunFor(0.3);
  EXPECT_EQ(Model().inputViewed.GetValue(), "");
  ASSERT_TRUE(Shown(BOXES + NMBoxShelf::historyInputOpened));

  Tap(BOXES + NMBoxShelf::tabletPenInputRect);
  stage->RunFor(0.3);
  ASSERT_EQ(Model().inputViewed.GetValue(), "TabletPenInput");
  Model().SetFlag(Flags::TabletPenInputUnlocked);
  // Gone at the moment the lock opens, before the jingle.
  EXPECT_EQ(Model().GetItemCount(Items::TabletPen), 0);
  stage->RunFor(1.2);
  EXPECT_TRUE(Shown(BOXES + NMBoxShelf::tabletPenInputOpened));
  EXPECT_FALSE(Shown(BOXES + NMBoxShelf::historyInputOpened));
  EXPECT_TRUE(Shown(BOXES + NMBoxShelf::historyInputRect));
  EXPECT_FALSE(Shown(ROOM + "Shelf/" + NMShelf::tabletPenInputDisplay));

  Tap(BOXES + NMBoxShelf::lightSwitch);
  stage->RunFor(0.3);
  EXPECT_TRUE(Model().GetFlag(Flags::GetItemLightSwitch));
  EXPECT_EQ(Model().GetItemCount(Items::LightSwitch), 1);

  // Shown again, both boxes are shut; with the switch gone the shelf wall no longer leads here.
  Tap(STAGE + "RoomButtons/BackButton");
  stage->RunFor(0.3);
  EXPECT_FALSE(Shown(ROOM + "Shelf/" + NMShelf::boxShelfRect));
  Restart();
  Model().MoveFace(Faces::BoxShelf);
  stage->RunFor(0.3);
  EXPECT_TRUE(Shown(BOXES + NMBoxShelf::historyInputRect));
  EXPECT_TRUE(Shown(BOXES + NMBoxShelf::tabletPenInputRect));
  EXPECT_FALSE(Shown(BOXES + NMBoxShelf::tabletPenInputOpened));
}

}  // namespace

namespace {

// The batteries' close-up shows a pair only while both are held.
TEST_F(BoxShelf, TheBatteriesCloseUpShowsThePairOnlyWhenBothAreHeld) {
  for (int held : {1, 2}) {
    SCOPED_TRACE(held);
    SaveGame(BEFORE_THE_BOX_SHELF, {{Items::Battery, held}});
    Continue();
    const std::string icon = STAGE + "InventoryBar/ItemBox/ItemSlot2/Battery/Button";
    Tap(icon);
    Tap(icon);
    stage->RunFor(0.3);
    ASSERT_EQ(Model().itemViewed.GetValue(), "Battery");
    EXPECT_EQ(Shown(STAGE + "ItemView/Battery/Two"), held == 2);
    stage.reset();
  }
}

}  // namespace
