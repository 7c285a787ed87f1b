// What the room leaves in the preferences store after a little progress, and what a restart with
// Continue brings back from it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Image.h"
#include "karv/state/RoomModel.h"
#include "karv/settings/GameSettings.h"
#include "rooms/paint/content/Enums.h"
#include "tests/rooms/paint/PaintRoom.h"

namespace {

using namespace Paint;

namespace fs = std::filesystem;
using Engine::Preferences;

class PaintSave : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("karv_paint_save_" + std::to_string(::getpid()));
    fs::remove_all(dir);
  }
  void TearDown() override {
    Preferences::OpenInMemory();
    fs::remove_all(dir);
    Karv::GameSettings::load = false;
  }

  // The store file, as a new run of the game opens it.
  void OpenStore() { Preferences::Open((dir / "prefs.json").string()); }

  // The room scene on a fresh stage (which starts on an empty store), new or continued.
  Karv::RoomModel& Start(Engine::Headless& stage, bool load) {
    OpenStore();
    EXPECT_TRUE(PaintTest::LoadRoomScene(stage, load));
    Karv::RoomModel* model = PaintTest::LoadedModel();
    EXPECT_NE(model, nullptr);
    return *model;
  }

  static Engine::SceneObject* Icon(Items item) {
    for (int slot = 0; slot < 5; ++slot)
      if (Engine::SceneObject* icon = Engine::Headless::Find("Canvas/Stage/InventoryBar/ItemBox/ItemSlot" +
                                                             std::to_string(slot) + "/" + Karv::NameOf(item)))
        return icon;
    return nullptr;
  }
  static bool IconShown(Items item) {
    Engine::SceneObject* icon = Icon(item);
    return icon && icon->ActiveInHierarchy();
  }

  PaintTest::GameAssets assets;
  fs::path dir;
};

TEST_F(PaintSave, TheStoreHoldsExactlyTheProgressAndContinueRestoresIt) {
  {
    Engine::Headless stage;
    Karv::RoomModel& model = Start(stage, false);
    // The first steps: the tutorial closed, the palette taken, the bucket lock opened, the red paint
    // taken and put on the door.
    model.SetFlag(Flags::First);
    model.GetItem(Items::Palette, Flags::GetItemPalette, "get.item.palette");
    model.SetFlag(Flags::BucketInputUnlocked);
    model.GetItem(Items::RedPaint, Flags::GetItemRedPaint, "get.item.red_paint");
    model.UseItem(Items::RedPaint);
    model.SetFlag(Flags::DoorPaintedRed);
    model.SetCustom(CustomFlags::DoorPaintState, DoorPaintState::RED);
  }

  // Read back from the file, as a new run would.
  OpenStore();
  const std::set<std::string> set{"First", "GetItemPalette", "BucketInputUnlocked", "GetItemRedPaint",
                                  "DoorPaintedRed"};
  const std::map<std::string, int> counts{{"Palette_number", 1}, {"RedPaint_number", 0}};
  const std::map<std::string, int> customs{{"DoorPaintState_custom", DoorPaintState::RED},
                                           {"AirConditionerTemperature_custom", AirConditionerTemperature::MIDDLE},
                                           {"StencilSprayPainted_custom", 0}};
  // The application's own keys, kept beside the room's (the tutorial seen, consent, a finished game).
  const std::set<std::string> application{"tutorial_shown", "policy_accepted", "completed_at_least_once"};
  for (const std::string& key : Preferences::Keys()) {
    SCOPED_TRACE(key);
    if (application.count(key)) {
      continue;
    } else if (counts.count(key)) {
      EXPECT_EQ(Preferences::GetInt(key, -1), counts.at(key));
    } else if (customs.count(key)) {
      EXPECT_EQ(Preferences::GetInt(key, -1), customs.at(key));
    } else if (key.ends_with("_number")) {
      EXPECT_EQ(Preferences::GetInt(key, -1), 0) << "an item never taken";
    } else {
      // Every other key is a flag of the room: set exactly for the steps taken.
      const auto flags = Karv::NamesOf<Flags>();
      ASSERT_NE(std::find(flags.begin(), flags.end(), key), flags.end()) << "a key that is no state of the room";
      EXPECT_EQ(Preferences::GetInt(key, -1), set.count(key) ? 1 : 0);
    }
  }
  for (const auto& [key, value] : customs) EXPECT_TRUE(Preferences::HasKey(key)) << key;
  for (const std::string& flag : set) EXPECT_EQ(Preferences::GetInt(flag, -1), 1) << flag;
  EXPECT_EQ(Preferences::GetInt("Palette_number", -1), 1);

  {
    Engine::Headless stage;
    Karv::RoomModel& model = Start(stage, true);
    EXPECT_EQ(model.currentFace.GetValue(), "Door");
    EXPECT_EQ(model.GetCustom(CustomFlags::DoorPaintState), DoorPaintState::RED);
    EXPECT_EQ(model.GetCustom(CustomFlags::AirConditionerTemperature), AirConditionerTemperature::MIDDLE);
    EXPECT_EQ(model.GetItemCount(Items::Palette), 1);
    EXPECT_EQ(model.GetItemCount(Items::RedPaint), 0);
    for (const std::string& flag : set) EXPECT_TRUE(model.GetFlag(flag)) << flag;
    EXPECT_FALSE(model.GetFlag(Flags::GradationInputUnlocked));
    EXPECT_TRUE(IconShown(Items::Palette));
    EXPECT_FALSE(IconShown(Items::RedPaint));
    // In its slot, with its own picture.
    ASSERT_NE(Icon(Items::Palette), nullptr);
    EXPECT_EQ(Icon(Items::Palette)->Parent()->Name(), "ItemSlot0");
    const Engine::Image* picture = Icon(Items::Palette)->GetComponentInChildren<Engine::Image>();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Sprite(), "art/paint/items/items.svg#Palette");
  }

  // A new game forgets it all.
  Engine::Headless stage;
  Karv::RoomModel& model = Start(stage, false);
  EXPECT_EQ(model.GetCustom(CustomFlags::DoorPaintState), DoorPaintState::NONE);
  EXPECT_EQ(model.GetItemCount(Items::Palette), 0);
  EXPECT_FALSE(model.GetFlag(Flags::GetItemPalette));
  EXPECT_FALSE(IconShown(Items::Palette));
}

}  // namespace
