// The room's tables as the framework receives them, and its room scene as the game loads it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/Configuration.h"
#include "rooms/paint/content/Enums.h"
#include "tests/rooms/paint/PaintRoom.h"

namespace {

using namespace Paint;

// Pins sizes, order and sample rows of the tables. The names are checked at the front, at index 4
// and at the back, so a flag added, dropped or moved across one of those places shows up here.
TEST(PaintConfiguration, TablesAsTheFrameworkReadsThem) {
  const Karv::RoomConfiguration c = MakeRoomConfiguration();
  ASSERT_EQ(c.stateKeyNames.size(), 52u);
  EXPECT_EQ(c.stateKeyNames.front(), "First");
  EXPECT_EQ(c.stateKeyNames[4], "DoorPaintedRed");
  EXPECT_EQ(c.stateKeyNames.back(), "DoorOpened");
  ASSERT_EQ(c.itemData.size(), 26u);
  EXPECT_EQ(c.initialFace, "Door");
  EXPECT_EQ(c.itemSlotCount, 5);
  EXPECT_FALSE(c.saveFaceNames.has_value());
  EXPECT_EQ(c.CustomStateOrder(),
            (std::vector<std::string>{"AirConditionerTemperature", "DoorPaintState", "StencilSprayPainted"}));
  EXPECT_EQ(c.GetCustomStates().at("AirConditionerTemperature"), AirConditionerTemperature::MIDDLE);
  EXPECT_EQ(c.GetCustomStates().at("DoorPaintState"), DoorPaintState::NONE);
  EXPECT_EQ(c.GetCustomStates().at("StencilSprayPainted"), 0) << "a new game's stencil paper is clean";

  // The expected values for one item. Its place in the table is not listed, because the enum value
  // serves as both the index and the id.
  struct Row {
    Items item;
    int slot;
    const char* description;
    bool zoom, icon;
  };
  // A row for each kind: a plain item, a zoom gadget, both gadgets, a computed key, a half paint.
  for (const Row& row : {Row{Items::Palette, 0, "zoom.item.palette", false, false},
                         Row{Items::ColorSample, 1, "zoom.item.color_sample", true, false},
                         Row{Items::TemperaturePaint, 0, "zoom.item.temperature_paint", true, true},
                         Row{Items::PaintTube, 1, "zoom.item.paint_tube", true, false},
                         Row{Items::BluePaintHalf, 0, "zoom.item.blue_paint", true, false},
                         Row{Items::CrayonBox, 4, "zoom.item.crayon_box", true, true},
                         Row{Items::PictogramStencil, 2, "zoom.item.pictogram_stencil", false, false}}) {
    // Looking the item up by its enum value and then comparing name and id proves that the table
    // keeps the enum's order. An entry out of place would fail on its name.
    const Karv::ItemData& d = c.itemData.at(static_cast<std::size_t>(row.item));
    SCOPED_TRACE(d.name);
    EXPECT_EQ(d.name, Karv::NameOf(row.item));
    EXPECT_EQ(d.id, static_cast<int>(row.item));
    EXPECT_EQ(d.slot, row.slot);
    EXPECT_EQ(d.descriptionKey, row.description);
    EXPECT_EQ(d.isZoomVariant, row.zoom);
    EXPECT_EQ(d.isIconVariant, row.icon);
    // A zoom variant must name itself as its target. For the rows without zoom, such as Palette,
    // the target is left unchecked.
    if (row.zoom) {
      EXPECT_EQ(d.targetName, d.name);
    }
  }
  ASSERT_EQ(c.itemCombinationData.size(), 2u);
  // The half blue paint mixes with the whole yellow or the half yellow. Both rules must give the
  // same GreenPaint and raise the same flag, so the loop below holds them to one set of values.
  EXPECT_EQ(c.itemCombinationData[0].itemNameOther, "YellowPaint");
  EXPECT_EQ(c.itemCombinationData[1].itemNameOther, "YellowPaintHalf");
  for (const auto& rule : c.itemCombinationData) {
    EXPECT_EQ(rule.itemName, "BluePaintHalf");
    EXPECT_EQ(rule.itemNameResult, "GreenPaint");
    EXPECT_EQ(rule.flagName, "GetItemGreenPaint");
    EXPECT_EQ(rule.sound, "PaintDoor");
    EXPECT_TRUE(rule.commutative);
    // Only checks that a callback is set; it is not called here.
    EXPECT_TRUE(rule.onCombine);
  }
}

TEST(PaintRoomScene, EveryFaceAndCodeLockIsInTheScene) {
  PaintTest::GameAssets assets;
  Engine::Headless stage;
  ASSERT_TRUE(PaintTest::LoadRoomScene(stage));
  Karv::RoomModel* model = PaintTest::LoadedModel();
  ASSERT_NE(model, nullptr);
  // The starting values from the configuration table must also reach the model of the loaded room.
  EXPECT_EQ(model->GetCustom("DoorPaintState"), DoorPaintState::NONE);
  EXPECT_EQ(model->GetCustom("AirConditionerTemperature"), AirConditionerTemperature::MIDDLE);
  // Walks the enum by number from 0 to DoorPanel, taking each object's name from the enumerator:
  // Faces::Desk is looked for at "Canvas/Stage/RoomView/Desk". A face added after DoorPanel is not
  // reached until this bound is moved.
  for (int f = 0; f <= static_cast<int>(Faces::DoorPanel); ++f) {
    const std::string name = Karv::NameOf(static_cast<Faces>(f));
    EXPECT_NE(Engine::Headless::Find("Canvas/Stage/RoomView/" + name), nullptr) << name;
  }
  // The same walk for the lock views, with CrayonInput as the bound to move when a view is added
  // after it.
  for (int v = 0; v <= static_cast<int>(InputViews::CrayonInput); ++v) {
    const std::string name = Karv::NameOf(static_cast<InputViews>(v));
    EXPECT_NE(Engine::Headless::Find("Canvas/Stage/InputView/" + name), nullptr) << name;
  }
}

}  // namespace
