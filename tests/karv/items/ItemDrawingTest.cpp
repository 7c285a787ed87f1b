// What the inventory and the item window look like: drawn, saved as PNG (kept for a person to look at
// with KEEP_TEST_FILES set) and checked at a few telling pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"
#include "karv/state/RoomModel.h"
#include "engine/testing/TempDir.h"
#include "tests/karv/items/ItemStage.h"
#include "tests/karv/testroom/TestRoom.h"

using TestRoom::ItemStage;

namespace {

constexpr const char* ROOM = R"(<instance template="templates/InventoryBar.xml"/>
  <instance template="templates/ItemView.xml">
    <object name="Lamp" anchor="stretch"><ItemZoom/><object name="Base" size="400,400"><Image/></object></object>
  </instance>)";

// The centre of an object, in pixels from the top-left of the 720 x 1280 frame.
Engine::Vector2 PixelCentre(const std::string& path) {
  // World y grows upward while pixel rows count down from the top, so the y is flipped against the
  // frame height: a centre at world y 1200 lies on row 80.
  Engine::SceneObject* object = Engine::Headless::Find(path);
  Engine::Rect r = object->Rect().GetRect();
  Engine::Vector2 centre = object->Rect().LocalToWorld(r.Center());
  return {centre.x, 1280 - centre.y};
}

Engine::Color Hex(const std::string& rgb) {
  // The offsets 1, 3 and 5 step over the leading "#", so "#e0703a" gives red 0xe0 = 224, or 224 /
  // 255 = 0.88.
  auto channel = [&](int at) { return std::stoi(rgb.substr(at, 2), nullptr, 16) / 255.0f; };
  return Engine::Color(channel(1), channel(3), channel(5), 1);
}

void ExpectNear(Engine::Color actual, Engine::Color expected, const std::string& what) {
  // 0.06 is about 15 of 255 colour steps, which leaves room for blending at edges. Alpha is not
  // compared.
  EXPECT_NEAR(actual.r, expected.r, 0.06f) << what;
  EXPECT_NEAR(actual.g, expected.g, 0.06f) << what;
  EXPECT_NEAR(actual.b, expected.b, 0.06f) << what;
}

void Save(Engine::Renderer& renderer, const Engine::TempDir& folder, const std::string& name) {
  EXPECT_TRUE(renderer.SavePng((folder / (name + ".png")).string()));
}

}  // namespace

TEST(ItemDrawing, TheSelectedIconWearsTheAccentFrameAndTheCloseUpLiesOnItsCard) {
  ItemStage room(ROOM);
  Engine::Renderer renderer;
  Engine::TempDir pictures("karv-items");
  room.Model().GetItem("Key", "GetItemKey", "");
  room.Model().GetItem("Coin", "GetItemCoin", "");
  room.Model().GetItem("Coin", "GetItemCoin", "");
  // One tap selects the coin. The window opens with the second tap further down, so this picture
  // shows the bar alone.
  room.Tap("InventoryBar/ItemBox/ItemSlot1/Coin/Button");
  renderer.Render();
  Save(renderer, pictures, "bar");

  const std::string slot1 = "Canvas/Stage/InventoryBar/ItemBox/ItemSlot1";
  Engine::Vector2 c = PixelCentre(slot1);
  // The frame's left edge runs 10 units inside the slot.
  ExpectNear(renderer.PixelAt(static_cast<int>(c.x - 62 + 5), static_cast<int>(c.y)), Hex("#e0703a"),
             "the selection frame of the coin's slot");
  Engine::Vector2 k = PixelCentre("Canvas/Stage/InventoryBar/ItemBox/ItemSlot0");
  ExpectNear(renderer.PixelAt(static_cast<int>(k.x - 62 + 10), static_cast<int>(k.y - 40)), Hex("#fbf8f1"),
             "the key's slot is not selected");
  // Walks 100 pixels along the centre row of the key's slot and counts those within 0.05 of the
  // icon's yellow in all three channels. Counting instead of probing one point keeps the check
  // independent of where exactly the drawing has an outline or a gap.
  int yellow = 0;
  for (int x = static_cast<int>(k.x) - 50; x < static_cast<int>(k.x) + 50; ++x) {
    Engine::Color p = renderer.PixelAt(x, static_cast<int>(k.y));
    const Engine::Color key = Hex("#f2cf3a");
    if (std::abs(p.r - key.r) < 0.05f && std::abs(p.g - key.g) < 0.05f && std::abs(p.b - key.b) < 0.05f) ++yellow;
  }
  EXPECT_GT(yellow, 30) << "the key's icon is drawn across its slot";

  // The coin is already selected, so this tap opens its close-up.
  room.Tap("InventoryBar/ItemBox/ItemSlot1/Coin/Button");
  renderer.Render();
  Save(renderer, pictures, "zoom");
  // The sample is taken 300 pixels left of the card's centre, to hit paper and not the picture in
  // the middle.
  Engine::Vector2 card = PixelCentre("Canvas/Stage/ItemView/Coin/Card");
  ExpectNear(renderer.PixelAt(static_cast<int>(card.x - 300), static_cast<int>(card.y)), Hex("#fbf8f1"),
             "the card's paper around the coin");
  // Column 10 is close to the left edge of the frame, outside the card.
  ExpectNear(renderer.PixelAt(10, 400), Hex("#2f3349"), "the dimmed room around the card");
}
