// The item window and its close-ups on the test room: opened from the inventory, combined from either
// close-up, closed by its button.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "karv/items/ItemZoom.h"
#include "karv/items/ItemView.h"
#include "karv/services/DisplayManager.h"
#include "karv/settings/GameSettings.h"
#include "tests/karv/items/ItemStage.h"
#include "tests/karv/testroom/TestRoom.h"

using namespace Karv;
using TestRoom::Items;
using TestRoom::ItemStage;

namespace {

// The bar, and the item window with the lamp's dedicated close-up (the lamp is a zoom variant).
constexpr const char* ROOM = R"(<instance template="templates/InventoryBar.xml"/>
  <instance template="templates/ItemView.xml">
    <object name="Lamp" anchor="stretch"><ItemZoom/>
      <object name="Base" size="400,400"><Image sprite="items/testroom_items.svg#LampIcon"/></object>
    </object>
  </instance>)";
constexpr const char* VIEW = "Canvas/Stage/ItemView";

ItemView* TheView() { return Engine::Headless::Find(VIEW)->GetComponent<ItemView>(); }

std::string IconButton(const std::string& slot, const std::string& item) {
  return "InventoryBar/ItemBox/" + slot + "/" + item + "/Button";
}

// Key in slot 0, Coin in slot 1: both held, the close-up of `open` on screen, `select` selected.
void HoldBothAndOpen(ItemStage& room, const std::string& open, const std::string& select) {
  // The slots do not follow the order of pickup: a test below takes a coin before the key, and the
  // key is still found in slot 0.
  room.Model().GetItem("Key", "GetItemKey", "get.item.key");
  room.Model().GetItem("Coin", "GetItemCoin", "get.item.coin");
  const std::string openSlot = open == "Key" ? "ItemSlot0" : "ItemSlot1";
  room.Tap(IconButton(openSlot, open));
  room.Tap(IconButton(openSlot, open));  // the second tap on the selected icon opens it
  // A fatal assertion here leaves this helper but not the calling test, which goes on with its own
  // checks.
  ASSERT_EQ(room.Model().itemViewed.GetValue(), open);
  room.Tap(IconButton(select == "Key" ? "ItemSlot0" : "ItemSlot1", select));
  ASSERT_EQ(room.Model().SelectedItemName(), select);
  ASSERT_EQ(room.Model().itemViewed.GetValue(), open) << "selecting another item keeps the close-up open";
}

// The test room's items and a rule that is not commutative: Key + Coin give Lamp only from the key.
std::unique_ptr<RoomConfiguration> RoomWithOneWayRule() {
  // The number after each item is its slot. Coin and Lamp share slot 1, which works because the
  // lamp replaces the coin when the two ingredients are combined.
  std::vector<ItemData> items{ItemData(Items::Key, 0), ItemData(Items::Coin, 1, "zoom.item.coin_shiny"),
                              ItemData(Items::Lamp, 1).SetZoomVariant()};
  // The last argument makes the rule one-way. The sound name "PaintDoor" differs from the "Get"
  // heard with the default room, so a test can tell which rule ran.
  std::vector<ItemCombinationData> rules{
      ItemCombinationData(Items::Key, Items::Coin, Items::Lamp, TestRoom::Flags::LampMade, "PaintDoor", false)};
  return std::make_unique<RoomConfiguration>(NamesOf<TestRoom::Flags>(), std::move(items), "Front", 3,
                                             std::move(rules));
}

}  // namespace

TEST(ItemView, BuildsACloseUpPerItemFromTheTemplateOrTheDedicatedObject) {
  ItemStage room(ROOM);
  ItemView* view = TheView();
  // One unit for each of Key, Coin and Lamp: two copied from the template, and the lamp's own
  // object from the scene.
  ASSERT_EQ(view->Units().size(), 3u);
  Engine::SceneObject* object = view->Object();
  // Each close-up, copied or dedicated, is put first in its turn: the last item of the table leads.
  EXPECT_EQ(object->Child(0)->Name(), "Lamp");
  // Putting each new close-up first reverses the table: Key, then Coin before it, then Lamp before
  // both.
  EXPECT_EQ(object->Child(1)->Name(), "Coin");
  EXPECT_EQ(object->Child(2)->Name(), "Key");
  EXPECT_EQ(object->Find("CloseButton")->SiblingIndex(), object->ChildCount() - 1) << "the close button stays on top";
  EXPECT_FALSE(object->ActiveSelf()) << "the window starts closed";

  ItemZoom* key = view->GetItemZoom(Items::Key);
  // The sprite and the description key come from the item table, so a copied close-up shows its
  // own item and not what the template held.
  EXPECT_EQ(key->BaseImage()->Sprite(), "items/testroom_items.svg#KeyZoom");
  EXPECT_EQ(key->DescriptionKey(), "zoom.item.key");
  // This key has a suffix that the item's name alone would not give, so it must have been passed
  // on from the item's data.
  EXPECT_EQ(view->GetItemZoom(Items::Coin)->DescriptionKey(), "zoom.item.coin_shiny");
  ItemZoom* lamp = view->GetItemZoom(Items::Lamp);
  EXPECT_EQ(lamp->BaseImage()->Sprite(), "items/testroom_items.svg#LampZoom")
      << "the table's picture replaces the scene's";
  // The commutative rule is known to both ingredients, not to the result.
  EXPECT_EQ(key->CombinationItems().size(), 1u);
  EXPECT_EQ(view->GetItemZoom(Items::Coin)->CombinationItems().size(), 1u);
  EXPECT_TRUE(lamp->CombinationItems().empty());
  // The lookup by type takes the first match in name order. All three units are an ItemZoom, and
  // "Coin" sorts before "Key" and "Lamp", although Lamp is the first child.
  EXPECT_EQ(view->GetItemZoom<ItemZoom>(), view->GetItemZoom(Items::Coin)) << "the first unit by name";
  // A type that no close-up on the stage has, so the lookup by type must answer null and not fall
  // back to another unit.
  struct Gadget : ItemZoom {};
  EXPECT_EQ(view->GetItemZoom<Gadget>(), nullptr);
}

TEST(ItemView, ACombinationWorksFromEitherCloseUpOfACommutativeRule) {
  // Both directions run the same checks. Each pass builds its own room, so the items and the flag
  // of the first pass do not leak into the second.
  for (auto [open, select] : {std::pair{"Key", "Coin"}, std::pair{"Coin", "Key"}}) {
    SCOPED_TRACE(std::string("close-up of ") + open + ", " + select + " selected");
    ItemStage room(ROOM);
    GameSettings::language = LanguageType::En;
    HoldBothAndOpen(room, open, select);
    // Picking up and tapping may have played sounds already. Clearing them here leaves the
    // combination's own sound as the one entry expected below.
    Engine::Audio::ClearPlayed();
    room.Tap("ItemView/" + std::string(open) + "/Base");

    // Both ingredients go from 1 to 0 and the lamp from 0 to 1, so the rule consumes one of each.
    EXPECT_EQ(room.Model().GetItemCount(Items::Key), 0);
    EXPECT_EQ(room.Model().GetItemCount(Items::Coin), 0);
    EXPECT_EQ(room.Model().GetItemCount(Items::Lamp), 1);
    EXPECT_TRUE(room.Model().GetFlag(TestRoom::Flags::LampMade));
    EXPECT_EQ(room.Model().currentMessage.GetValue(), "You made a lamp.");
    // The window does not close after combining: it moves from the ingredient's close-up to the
    // result's, and the selection follows.
    EXPECT_EQ(room.Model().itemViewed.GetValue(), "Lamp");
    EXPECT_EQ(room.Model().SelectedItemName(), "Lamp");
    EXPECT_TRUE(Engine::Headless::Find(std::string(VIEW) + "/Lamp")->ActiveSelf());
    EXPECT_FALSE(Engine::Headless::Find(std::string(VIEW) + "/" + open)->ActiveSelf());
    EXPECT_EQ(TestRoom::ManagersScope::Played(), std::vector<std::string>{"Get"})
        << "the pickup is mute: only the rule's sound plays";
    // The bar shows the result selected in the ingredients' place.
    EXPECT_TRUE(Engine::Headless::Find("Canvas/Stage/InventoryBar/ItemBox/ItemSlot1/Lamp")->ActiveSelf());
    EXPECT_FALSE(Engine::Headless::Find("Canvas/Stage/InventoryBar/ItemBox/ItemSlot0/Key")->ActiveSelf());
  }
}

TEST(ItemView, AOneWayRuleWorksOnlyFromItsFirstIngredient) {
  {
    // The block ends the first room before the second is built, since both publish their
    // configuration through the same static and switch the asset root.
    ItemStage room(ROOM, RoomWithOneWayRule());
    GameSettings::language = LanguageType::En;
    HoldBothAndOpen(room, "Coin", "Key");
    // The rule is registered with the key alone. The coin's close-up finds no partner in the
    // selected key, so the tap counts as an ordinary one and consumes nothing.
    room.Tap("ItemView/Coin/Base");
    EXPECT_EQ(room.Model().GetItemCount(Items::Lamp), 0);
    EXPECT_EQ(room.Model().GetItemCount(Items::Coin), 1);
    EXPECT_EQ(room.Model().currentMessage.GetValue(), "A shiny coin.") << "the coin's description instead";
  }
  ItemStage room(ROOM, RoomWithOneWayRule());
  // The same two items the other way round: the key's close-up is open and the coin is selected,
  // which is the order the rule is written in.
  HoldBothAndOpen(room, "Key", "Coin");
  Engine::Audio::ClearPlayed();
  room.Tap("ItemView/Key/Base");
  EXPECT_EQ(room.Model().GetItemCount(Items::Lamp), 1);
  EXPECT_EQ(TestRoom::ManagersScope::Played(), std::vector<std::string>{"PaintDoor"});
}

TEST(ItemView, HoldingTwoOfTheSelectedIngredientKeepsOneAndStillSelectsTheResult) {
  ItemStage room(ROOM);
  // This coin and the one the helper picks up make two, so one is left after combining: 2 - 1 = 1.
  // The selection must still move to the lamp although the coin has not run out.
  room.Model().GetItem("Coin", "GetItemCoin", "get.item.coin");
  HoldBothAndOpen(room, "Key", "Coin");
  ASSERT_EQ(room.Model().GetItemCount(Items::Coin), 2);
  int combined = 0;
  room.Model().SubscribeFlag(TestRoom::Flags::LampMade, [&] { ++combined; });
  // This first setting does notify the subscriber, so the counter goes back to 0 afterwards. What
  // it counts from then on can come from the combination alone.
  room.Model().SetFlag(TestRoom::Flags::LampMade);  // the result's flag was set before
  combined = 0;
  room.Tap("ItemView/Key/Base");
  EXPECT_EQ(room.Model().GetItemCount(Items::Coin), 1);
  EXPECT_EQ(room.Model().GetItemCount(Items::Lamp), 1);
  EXPECT_EQ(room.Model().SelectedItemName(), "Lamp");
  EXPECT_EQ(combined, 0) << "a flag already set is not notified again";
}

TEST(ItemView, ATapWithoutAMatchingSelectionShowsTheDescriptionOrNothing) {
  ItemStage room(ROOM);
  GameSettings::language = LanguageType::En;
  room.Model().GetItem("Key", "GetItemKey", "get.item.key");
  // Opening through the model skips the taps on the icon, which would have selected the key as a
  // side effect.
  room.Model().ShowItem(Items::Key);  // nothing selected
  room.Tap("ItemView/Key/Base");
  EXPECT_EQ(room.Model().currentMessage.GetValue(), "A small key.");
  EXPECT_EQ(room.Model().GetItemCount(Items::Key), 1);

  // Takes the description key away from the close-up while the item stays the same, so the next
  // tap has neither a partner nor a text.
  TheView()->GetItemZoom(Items::Key)->Arrange("", "Key", "");
  // A marker value: had the tap written an empty message, "before" would be gone, so this tells
  // "nothing shown" from "shown as empty".
  room.Model().currentMessage.SetValue("before");
  room.Tap("ItemView/Key/Base");
  EXPECT_EQ(room.Model().currentMessage.GetValue(), "before") << "no key: nothing shown";
}

TEST(ItemView, TheCloseButtonClosesTheWindowAndRestoresTheFrameRate) {
  ItemStage room(ROOM);
  // Starts from the low rate of 30, so that the rise to 60 is the work of the lamp's highFPS and
  // the fall back to 30 that of the close button.
  DisplayManager::SetLowFrameRate();
  TheView()->GetItemZoom(Items::Lamp)->highFPS = true;
  room.Model().GetItem("Lamp", "LampMade", "");
  room.Model().ShowItem(Items::Lamp);
  EXPECT_TRUE(Engine::Headless::Find(VIEW)->ActiveSelf());
  EXPECT_EQ(Engine::Time::TargetFrameRate(), 60);
  room.Tap("ItemView/CloseButton");
  EXPECT_EQ(room.Model().itemViewed.GetValue(), "");
  EXPECT_FALSE(Engine::Headless::Find(VIEW)->ActiveSelf());
  EXPECT_EQ(Engine::Time::TargetFrameRate(), 30);
  // Closed by the model rather than the button: the rate stays as the unit set it.
  room.Model().ShowItem(Items::Lamp);
  // Closing through the model hides the window but does not go through the button's handler, which
  // is where the rate is put back.
  room.Model().CloseItemView();
  EXPECT_FALSE(Engine::Headless::Find(VIEW)->ActiveSelf());
  EXPECT_EQ(Engine::Time::TargetFrameRate(), 60);
}

TEST(ItemView, ADedicatedCloseUpThatIsMissingIsReportedAndTheOthersWork) {
  // The capture has to exist before the room, because the missing object is reported while the
  // scene loads in the room's constructor.
  Engine::LogCapture log;
  ItemStage room(R"(<instance template="templates/ItemView.xml"/>)");
  EXPECT_TRUE(log.Contains("Canvas/Stage/ItemView/Lamp is not found.")) << log.Dump();
  // Three items less the lamp. The missing close-up is left out of the units, and the key's still
  // opens.
  EXPECT_EQ(TheView()->Units().size(), 2u);
  room.Model().ShowItem(Items::Key);
  EXPECT_TRUE(Engine::Headless::Find(std::string(VIEW) + "/Key")->ActiveSelf());
}
