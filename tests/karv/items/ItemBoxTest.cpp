// The inventory bar on the test room, through taps on its icons.
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "karv/items/ItemIcon.h"
#include "karv/items/ItemIconImage.h"
#include "karv/items/MobItemIcon.h"
#include "karv/views/RoomClip.h"
#include "karv/state/RoomModel.h"
#include "karv/items/ItemBox.h"
#include "karv/items/WebItemBox.h"
#include "karv/settings/GameSettings.h"
#include "tests/karv/items/ItemStage.h"
#include "tests/karv/testroom/TestRoom.h"

using namespace Karv;
using TestRoom::ItemStage;

namespace {

// Builds small rooms around the inventory bar and checks that its icons follow the room model. An
// item's count decides whether its icon and badge show, while taps decide the selection and the
// close-up. A test makes an ItemStage from markup, in some cases with its own item table and
// pictures, then changes the model or taps and reads the scene back. The item table and the
// picture list are matched by position, so changing the order of one means changing the other.
constexpr const char* BAR = R"(<instance template="templates/InventoryBar.xml"/>)";
constexpr const char* BOX = "Canvas/Stage/InventoryBar/ItemBox";

// Records the hooks an icon calls on its picture part.
struct RecordingIconImage : ItemIconImage {
  // Static because the recorder is created from a template and the tests never hold the object.
  // The list therefore carries over from one room to the next until it is cleared.
  static inline std::vector<std::string> calls;
  using ItemIconImage::Init;
  // An override hides the base class's other Init overloads, which the using line above keeps
  // visible. The three overrides only note the call and do not pass it on to the base.
  void Init(RoomModel&) override { calls.push_back("Init"); }
  void UpdateIcon(RoomModel&) override { calls.push_back("UpdateIcon"); }
  void OnUsed() override { calls.push_back("OnUsed"); }
};
// The comma expression registers the type and then yields true. The constant exists so that this
// runs at program start, before a test loads a template that names the type.
const bool registered = (Engine::ComponentRegistry::Register<RecordingIconImage>("RecordingIconImage"), true);

// A face with the key to pick up, built when the container initialises it.
struct KeyShelf : RoomClip {
  using RoomClip::Init;
  // The base class is initialised first, and only then is the child "Key" tied to its item and to
  // the flag that remembers the pick-up.
  void Init(RoomModel& roomModel, RoomConfiguration& roomConfiguration) override {
    RoomClip::Init(roomModel, roomConfiguration);
    RegisterAsItem("Key", TestRoom::Items::Key, TestRoom::Flags::GetItemKey, roomModel);
  }
};
// Markup has to use this registered name, which differs from the name of the struct.
const bool shelfRegistered = (Engine::ComponentRegistry::Register<KeyShelf>("TestRoomKeyShelf"), true);

// Also finds an icon that is hidden, which lets the tests ask whether it is active.
Engine::SceneObject* IconObject(const std::string& slot, const std::string& item) {
  return Engine::Headless::Find(std::string(BOX) + "/" + slot + "/" + item);
}

ItemBox* Box() { return Engine::Headless::Find(BOX)->GetComponent<ItemBox>(); }

// The test room with a fourth item that never shows in the bar and a lamp with its own icon.
std::unique_ptr<RoomConfiguration> RoomWithNoteAndLampVariant() {
  // The number is the slot: the key has slot 0, the coin and the lamp share slot 1, and -1 keeps
  // the note out of the bar. The lamp is marked as a variant, so its picture comes from a template
  // of its own.
  std::vector<ItemData> items{ItemData(TestRoom::Items::Key, 0), ItemData(TestRoom::Items::Coin, 1),
                              ItemData(TestRoom::Items::Lamp, 1).SetIconVariant(), ItemData("Note", -1)};
  return std::make_unique<RoomConfiguration>(Karv::NamesOf<TestRoom::Flags>(), std::move(items), "Front", 3);
}

std::vector<Engine::AssetRef> LampVariantIcons() {
  std::vector<Engine::AssetRef> icons = TestRoom::IconPictures();
  // Index 2 is the lamp's place in the item table above.
  icons[2] = Engine::AssetRef("items/TestRoomLampIcon.xml");
  return icons;
}

}  // namespace

TEST(ItemBox, BuildsOneSlotPerSlotCountAndAnIconForEveryItemThatHasASlot) {
  ItemStage room(BAR, RoomWithNoteAndLampVariant(), LampVariantIcons());

  Engine::SceneObject* box = Engine::Headless::Find(BOX);
  // The slots come from the configured count of 3, not from the slots in use: no item here uses
  // the third.
  ASSERT_EQ(box->ChildCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(box->Child(i)->Name(), "ItemSlot" + std::to_string(i));
  EXPECT_EQ(Box()->IconCount(), 3u) << "the note has no slot, so no icon";
  EXPECT_EQ(Box()->Icon("Note"), nullptr);

  // Icons start hidden; the coin and the lamp share slot 1 in table order.
  Engine::SceneObject* key = IconObject("ItemSlot0", "Key");
  ASSERT_NE(key, nullptr);
  EXPECT_FALSE(key->ActiveSelf());
  Engine::SceneObject* slot1 = box->Find("ItemSlot1");
  ASSERT_EQ(slot1->ChildCount(), 2);
  EXPECT_EQ(slot1->Child(0)->Name(), "Coin");
  EXPECT_EQ(slot1->Child(1)->Name(), "Lamp");

  // A plain item: the picture part is the icon's first child, scaled by 60/90, showing its icon.
  Engine::SceneObject* picture = key->Child(0);
  ASSERT_NE(picture->GetComponent<Engine::Image>(), nullptr);
  EXPECT_EQ(picture->GetComponent<Engine::Image>()->Sprite(), "items/testroom_items.svg#KeyIcon");
  EXPECT_NEAR(picture->Rect().LocalScale().x, 60.0f / 90.0f, 1e-6);
  // A plain icon has only an Image, so there is no picture part to return. The part exists for
  // variants alone.
  EXPECT_EQ(Box()->GetIconImage("Key"), nullptr);
  // A variant: its own template replaces the picture, and its clip is initialised.
  EXPECT_EQ(IconObject("ItemSlot1", "Lamp")->Child(0)->Name(), "LampIconImage");
  ASSERT_NE(Box()->GetIconImage("Lamp"), nullptr);
  // One entry, because the lamp is the only variant in this room.
  EXPECT_EQ(RecordingIconImage::calls, std::vector<std::string>{"Init"});
}

TEST(ItemBox, TheIconAndItsBadgeFollowTheCount) {
  ItemStage room(BAR);
  Engine::SceneObject* coin = IconObject("ItemSlot1", "Coin");
  ASSERT_NE(coin, nullptr);
  Engine::SceneObject* badge = coin->Find("ItemCount");
  struct Step {
    int count;
    bool icon, badge;
    const char* text;
  };
  // The steps run on one stage, so the badge has to disappear again on the way down as well as
  // appear on the way up. It shows from a count of 2, and its text is checked only while it shows.
  for (const Step& step : {Step{1, true, false, ""}, Step{2, true, true, "× 2"}, Step{3, true, true, "× 3"},
                           Step{1, true, false, ""}, Step{0, false, false, ""}}) {
    room.Model().SetNumber("Coin", step.count);
    EXPECT_EQ(coin->ActiveSelf(), step.icon) << "count " << step.count;
    EXPECT_EQ(badge->ActiveSelf(), step.badge) << "count " << step.count;
    if (step.badge) {
      EXPECT_EQ(badge->GetComponentInChildren<Engine::Text>(true)->GetText(), step.text);
    }
  }
}

TEST(ItemBox, AVariantHearsCountChangesWhileVisibleAndUsesThatLeaveOneHeld) {
  ItemStage room(BAR, RoomWithNoteAndLampVariant(), LampVariantIcons());
  // Drops the Init recorded while the room was built.
  RecordingIconImage::calls.clear();
  room.Model().SetNumber("Lamp", 2);
  room.Model().SetNumber("Lamp", 1);
  // Going to 2 gives one UpdateIcon. Going down to 1 gives another, then OnUsed, because one was
  // used and one is still held.
  EXPECT_EQ(RecordingIconImage::calls, (std::vector<std::string>{"UpdateIcon", "UpdateIcon", "OnUsed"}));
  RecordingIconImage::calls.clear();
  room.Model().SetNumber("Lamp", 0);
  EXPECT_TRUE(RecordingIconImage::calls.empty()) << "a hidden icon's picture hears nothing";
}

TEST(ItemBox, AContinuedGameShowsHeldItemsAtOnceWithNothingSelected) {
  ItemStage room(BAR);
  room.Model().GetItem("Key", "GetItemKey", "get.item.key");
  room.Tap("InventoryBar/ItemBox/ItemSlot0/Key/Button");
  ASSERT_EQ(room.Model().SelectedItemName(), "Key");
  // Reloads as a continued game: the held items come back from the saved state, while the
  // selection made above does not.
  room.Reload(true);
  EXPECT_TRUE(IconObject("ItemSlot0", "Key")->ActiveSelf());
  EXPECT_EQ(room.Model().SelectedItemName(), "");
  EXPECT_FALSE(Box()->Icon("Key")->SelectionMarker()->ActiveSelf());
}

TEST(ItemBox, TappingSelectsTappingTheSelectedIconAgainOpensItsCloseUp) {
  ItemStage room(BAR);
  room.Model().GetItem("Key", "GetItemKey", "get.item.key");
  room.Model().GetItem("Coin", "GetItemCoin", "get.item.coin");
  ItemIcon* key = Box()->Icon("Key");
  ItemIcon* coin = Box()->Icon("Coin");

  // Nothing is selected yet, so this tap selects. A tap on another icon moves the selection and
  // its marker there. Only a tap on the icon that is already selected opens the close-up, and the
  // selection stays.
  room.Tap("InventoryBar/ItemBox/ItemSlot0/Key/Button");
  EXPECT_EQ(room.Model().SelectedItemName(), "Key");
  EXPECT_EQ(room.Model().itemViewed.GetValue(), "") << "the first tap only selects";
  EXPECT_TRUE(key->SelectionMarker()->ActiveSelf());

  room.Tap("InventoryBar/ItemBox/ItemSlot1/Coin/Button");
  EXPECT_EQ(room.Model().SelectedItemName(), "Coin");
  EXPECT_FALSE(key->SelectionMarker()->ActiveSelf());
  EXPECT_TRUE(coin->SelectionMarker()->ActiveSelf());

  room.Tap("InventoryBar/ItemBox/ItemSlot1/Coin/Button");
  EXPECT_EQ(room.Model().itemViewed.GetValue(), "Coin");
  EXPECT_EQ(room.Model().SelectedItemName(), "Coin");
  EXPECT_TRUE(coin->SelectionMarker()->ActiveSelf());

  // Ends the selection without a tap; the marker has to follow.
  Box()->Clear();
  EXPECT_EQ(room.Model().SelectedItemName(), "");
  EXPECT_FALSE(coin->SelectionMarker()->ActiveSelf());

  // Using the selected item up deselects it.
  room.Tap("InventoryBar/ItemBox/ItemSlot0/Key/Button");
  // Only one key is held, so using it brings the count to 0, which both hides the icon and ends
  // the selection.
  room.Model().UseItem("Key");
  EXPECT_EQ(room.Model().SelectedItemName(), "");
  EXPECT_FALSE(Engine::Headless::Find(std::string(BOX) + "/ItemSlot0/Key")->ActiveSelf());
}

TEST(ItemBox, TwoItemsInOneSlotShowOnlyTheOneHeld) {
  ItemStage room(BAR);
  room.Model().GetItem("Coin", "GetItemCoin", "get.item.coin");
  // Back to a count of 0, so the coin's icon stays in the shared slot but is hidden.
  room.Model().UseItem("Coin");
  room.Model().GetItem("Lamp", "LampMade", "");
  EXPECT_FALSE(IconObject("ItemSlot1", "Coin")->ActiveSelf());
  EXPECT_TRUE(IconObject("ItemSlot1", "Lamp")->ActiveSelf());
  // The hidden coin comes before the lamp in the slot and must not take the tap.
  room.Tap("InventoryBar/ItemBox/ItemSlot1/Lamp/Button");
  EXPECT_EQ(room.Model().SelectedItemName(), "Lamp");
}

TEST(ItemBox, TheWebBarRemovesItsBranchAndKeepsItsSlotSizes) {
  ItemStage room(R"(<object name="WebBar"><object name="ItemBox"><WebItemBox icon-template="templates/ItemIcon.xml"
      item-slot-template="templates/ItemSlot.xml"/></object></object>)");
  // One frame is enough for the removal. The parent object goes too, not just the box inside it.
  room.Stage().RunFrames(1);
  EXPECT_EQ(Engine::Headless::Find("Canvas/Stage/WebBar"), nullptr);

  // Needs no scene, since the slot size is worked out from the configuration passed in. The width
  // is 98 for both counts, while the height drops from 98 to 85 when there are five slots.
  WebItemBox web;
  for (auto [slots, height] : {std::pair{4, 98.0f}, std::pair{5, 85.0f}}) {
    RoomConfiguration configuration({}, {}, "Front", slots);
    auto size = web.GetItemSlotSize(configuration);
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(size->x, 98.0f);
    EXPECT_EQ(size->y, height) << slots << " slots";
  }
  // The plain box gives no size even for five slots, so the change in height belongs to the web
  // box alone.
  RoomConfiguration configuration({}, {}, "Front", 5);
  EXPECT_FALSE(ItemBox().GetItemSlotSize(configuration).has_value());
}

TEST(ItemBox, APickedUpItemShowsItsIconAndMessageAndStaysAfterARestart) {
  ItemStage room(std::string(R"(<object name="Shelf" anchor="top-stretch" pivot="0.5,1" size="0,900"><TestRoomKeyShelf/>
      <object name="Key" size="120,80"><Image sprite="items/testroom_items.svg#KeyIcon"/></object></object>)") +
                 BAR);
  // Set before the pick-up, because the message is expected in English.
  GameSettings::language = LanguageType::En;
  room.Tap("Shelf/Key");
  EXPECT_FALSE(Engine::Headless::Find("Canvas/Stage/Shelf/Key")->ActiveSelf()) << "the picked-up key is hidden";
  EXPECT_TRUE(IconObject("ItemSlot0", "Key")->ActiveSelf());
  EXPECT_EQ(room.Model().currentMessage.GetValue(), "You got the key.");

  // After the reload the key must be gone from the shelf and held exactly once, neither offered
  // again nor lost.
  room.Reload(true);
  EXPECT_FALSE(Engine::Headless::Find("Canvas/Stage/Shelf/Key")->ActiveSelf());
  EXPECT_TRUE(IconObject("ItemSlot0", "Key")->ActiveSelf());
  EXPECT_EQ(room.Model().GetItemCount(TestRoom::Items::Key), 1);
}

TEST(ItemBox, AnIconPictureOfTheWrongKindIsReportedAndLeavesTheIconWithoutOne) {
  // Created before the stage, because the warnings are written while the bar is being built.
  Engine::LogCapture log;
  // The lamp is a variant, so a picture is the wrong kind for it; the key gets the lamp's template.
  std::vector<Engine::AssetRef> icons = LampVariantIcons();
  // Swaps the key's picture with the lamp's template, so both items get the kind they cannot use.
  std::swap(icons[0], icons[2]);
  ItemStage room(BAR, RoomWithNoteAndLampVariant(), icons);
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "the icon of Key has items/TestRoomLampIcon.xml")) << log.Dump();
  EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "the icon of Lamp has items/testroom_items.svg#KeyIcon"))
      << log.Dump();
  // The plain icon keeps its Image but gets no sprite, while the variant below ends up with no
  // picture part at all.
  EXPECT_EQ(IconObject("ItemSlot0", "Key")->Child(0)->GetComponent<Engine::Image>()->Sprite(), "");
  EXPECT_EQ(Box()->GetIconImage("Lamp"), nullptr);
  room.Model().SetNumber("Key", 1);
  EXPECT_TRUE(IconObject("ItemSlot0", "Key")->ActiveSelf()) << "the icon still follows its count";
}

TEST(ItemBox, WebIconsFadeTheirMarkerAndZoomButtonAndTheMarkerDeselects) {
  ItemStage room(R"(<object name="Bar" anchor="bottom-stretch" pivot="0.5,0" size="0,170">
      <object name="ItemBox" anchor="stretch"><HorizontalLayoutGroup align="center" spacing="10"/>
        <MobItemBox icon-template="items/TestRoomWebIcon.xml" item-slot-template="templates/ItemSlot.xml"/></object></object>)");
  room.Model().GetItem("Key", "GetItemKey", "get.item.key");
  room.Model().GetItem("Coin", "GetItemCoin", "get.item.coin");
  Engine::SceneObject* key = Engine::Headless::Find("Canvas/Stage/Bar/ItemBox/ItemSlot0/Key");
  Engine::SceneObject* coin = Engine::Headless::Find("Canvas/Stage/Bar/ItemBox/ItemSlot1/Coin");
  // The icon's picture is 90 wide at full size, and this box scales it to 80 where the plain bar
  // scales it to 60.
  EXPECT_NEAR(key->Child(0)->Rect().LocalScale().x, 80.0f / 90.0f, 1e-6) << "three slots: the larger picture";
  // True only when the marker and the zoom button are both active, as they are meant to appear
  // together.
  auto shown = [](Engine::SceneObject* icon) {
    return icon->Find("Selected")->ActiveSelf() && icon->Find("ZoomButton")->ActiveSelf();
  };
  EXPECT_FALSE(key->Find("Selected")->ActiveSelf());
  EXPECT_FALSE(key->Find("ZoomButton")->ActiveSelf());

  room.Tap("Bar/ItemBox/ItemSlot0/Key/Button");
  // Lets the fade finish. On the way out the objects are switched off only at its end, so the
  // checks below wait in the same way.
  room.Stage().RunFor(0.3);
  EXPECT_EQ(room.Model().SelectedItemName(), "Key");
  EXPECT_TRUE(shown(key));
  EXPECT_EQ(room.Model().itemViewed.GetValue(), "") << "a web icon's tap only selects";

  // The close-up has a button of its own here, unlike the plain bar, where a second tap on the
  // icon opens it.
  room.Tap("Bar/ItemBox/ItemSlot0/Key/ZoomButton");
  EXPECT_EQ(room.Model().itemViewed.GetValue(), "Key");

  room.Tap("Bar/ItemBox/ItemSlot1/Coin/Button");
  room.Stage().RunFor(0.3);
  EXPECT_TRUE(shown(coin));
  EXPECT_FALSE(key->Find("Selected")->ActiveSelf()) << "the key's marker faded out";

  // The marker takes taps itself: tapping it ends the selection, and both it and the zoom button
  // fade out.
  room.Tap("Bar/ItemBox/ItemSlot1/Coin/Selected");
  room.Stage().RunFor(0.3);
  EXPECT_EQ(room.Model().SelectedItemName(), "");
  EXPECT_FALSE(coin->Find("Selected")->ActiveSelf());
  EXPECT_FALSE(coin->Find("ZoomButton")->ActiveSelf());
}
