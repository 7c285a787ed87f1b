// The room model's operations: what each changes, in which order, and what it writes and flushes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "karv/state/FlagNode.h"
#include "tests/karv/state/RoomFixture.h"
#include "engine/core/Reset.h"

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Preferences;
using Karv::FlagNode;
using TestRoom::CustomFlags;
using TestRoom::Faces;
using TestRoom::Flags;
using TestRoom::Items;

// Checks an operation through four effects: the value in the model, the visibility of a bound
// object, the calls to subscribers, and the store with its count of flushes. The flush count is
// usually read just before the operation, so that set-up writes do not count. To the plain fixture
// it adds the managers, whose record of played sounds the pickup tests read. They are created
// after the base set-up, which resets the engine, and are destroyed before the reset in TearDown.
class RoomModelTest : public RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    managers = std::make_unique<TestRoom::ManagersScope>();
  }
  void TearDown() override {
    managers.reset();
    Engine::ResetAll();
  }

  static std::vector<std::string> Played() { return TestRoom::ManagersScope::Played(); }

  // The object is shown while the flag is unset and hidden once the flag's binder runs after it is
  // set. A Not over one flag has a single leaf, so the loop reaches one binder.
  void BindNot(Flags flag, const char* path) {
    Engine::SceneObject& object = Object(path);
    auto expression = FlagNode::Not(flag);
    for (auto* binder : expression->GetBindersInTree(*model)) binder->AddTarget(&object, expression, *model);
  }

  std::unique_ptr<TestRoom::ManagersScope> managers;
};

TEST_F(RoomModelTest, ANewGameStartsFromTheInitialStateAndStoresIt) {
  for (const std::string& name : model->Keys()) {
    EXPECT_FALSE(model->GetFlag(name)) << name;
    // The key has to exist even though its value is 0, so this asks for its presence and not for
    // the value.
    EXPECT_TRUE(Preferences::HasInt(name)) << name;
  }
  EXPECT_EQ(model->Keys().front(), "First");
  EXPECT_EQ(model->Keys().size(), static_cast<size_t>(TestRoom::FLAG_COUNT));
  EXPECT_EQ(model->GetItemCount(Items::Key), 0);
  EXPECT_EQ(Preferences::GetInt("Key_number", -1), 0);
  EXPECT_EQ(model->GetCustom(CustomFlags::Dial), TestRoom::DIAL_INITIAL);
  EXPECT_EQ(Preferences::GetInt("Dial_custom", -1), TestRoom::DIAL_INITIAL);
  EXPECT_EQ(model->currentFace.GetValue(), "Front");
  EXPECT_EQ(Preferences::GetString("current_face"), "Front") << "the initial face is listed";
  EXPECT_EQ(model->currentMessage.GetValue(), "");
  EXPECT_EQ(model->itemSelected.GetValue(), "");
  EXPECT_FALSE(model->roomViewUpButtonVisible.GetValue());
  EXPECT_TRUE(model->tutorialVisible.GetValue());
  EXPECT_EQ(model->roomConfiguration.itemData.at(2).id, 2);
}

TEST_F(RoomModelTest, SetFlagUpdatesBindersThenNotifiesThenStoresAndFlushes) {
  BindNot(Flags::BoxOpened, "Front/Box");
  std::vector<std::string> seen;
  // The callback also samples the box and the store, so the recorded list shows how far SetFlag
  // had come when its subscribers ran.
  model->GetFlagObservable(Flags::BoxOpened)
      .Subscribe(
          [&](bool now, bool before) {
            seen.push_back(std::string(now ? "T" : "F") + (before ? "T" : "F"));
            seen.push_back(Object("Front/Box").ActiveSelf() ? "box shown" : "box hidden");
            seen.push_back(Preferences::GetInt("BoxOpened") == 1 ? "stored" : "not stored");
          },
          false);
  const int flushes = Preferences::SaveCount();
  model->SetFlag(Flags::BoxOpened);
  // Both values are true because the flag is already in place when the notification goes out. A
  // flag subscriber cannot tell a change from a repeat by comparing them. The box has already
  // followed, and the write comes last.
  EXPECT_EQ(seen, (std::vector<std::string>{"TT", "box hidden", "not stored"}));
  EXPECT_EQ(Preferences::GetInt("BoxOpened"), 1);
  EXPECT_EQ(Preferences::SaveCount(), flushes + 1);
}

TEST_F(RoomModelTest, SetFlagSwitches) {
  // The first three fields are the input and the last three the expected effects. In the rows
  // where the flag was unset, a flush is expected whatever the two switches are.
  struct Case {
    bool updateVisible, notify, alreadySet;
    bool boxShown, notified, flushed;
  };
  const std::vector<Case> cases = {
      {true, true, false, false, true, true},
      {false, true, false, true, true, true},
      {true, false, false, false, false, true},
      {false, false, false, true, false, true},
      // Already set: nothing at all, whatever the switches.
      {true, true, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "updateVisible " << c.updateVisible << " notify " << c.notify
                                      << " already set " << c.alreadySet);
    Engine::Preferences::OpenInMemory();
    // The scene tree is kept while the model is replaced. BindNot then evaluates against the new
    // model, so the box is shown again even if the case before hid it.
    model = TestRoom::NewModel(false);
    BindNot(Flags::BoxOpened, "Front/Box");
    if (c.alreadySet) {
      // Both switches are off, so the flag is set without the binder or a subscriber running.
      model->SetFlag(Flags::BoxOpened, false, false);
      // The box is shown although its flag says hidden, so a run of the binder would be noticed.
      Object("Front/Box").SetActive(true);
      Preferences::SetInt("BoxOpened", 5);  // a write would show
    }
    int notified = 0;
    model->SubscribeFlag(Flags::BoxOpened, [&] { ++notified; });
    const int flushes = Preferences::SaveCount();
    model->SetFlag("BoxOpened", c.updateVisible, c.notify);
    EXPECT_TRUE(model->GetFlag(Flags::BoxOpened));
    EXPECT_EQ(Object("Front/Box").ActiveSelf(), c.boxShown);
    EXPECT_EQ(notified, c.notified ? 1 : 0);
    EXPECT_EQ(Preferences::SaveCount(), flushes + (c.flushed ? 1 : 0));
    EXPECT_EQ(Preferences::GetInt("BoxOpened"), c.alreadySet ? 5 : 1);
  }
}

TEST_F(RoomModelTest, UnknownFlagNamesAreLoggedAndChangeNothing) {
  LogCapture log;
  // The count is compared again at the very end of the test, so none of the calls in between may
  // flush.
  const int flushes = Preferences::SaveCount();
  model->SetFlag("Nope");
  model->SetFlagWithoutSave("Nada");
  EXPECT_FALSE(model->GetFlag("Nix"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Unkown flag name: Nope"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Unkown flag name: Nada"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Unkown flag name: Nix"));
  EXPECT_FALSE(Preferences::HasKey("Nope"));
  EXPECT_EQ(Preferences::SaveCount(), flushes);
  // Lookups of other unknown names give up without crashing.
  model->SubscribeFlag("Nope", [] {});
  model->IncrementNumber("Ghost");
  model->SetCustom("Ghost", 3);
  model->UseItem("Ghost");
  // The flag is a known one and only the item is not. No count, flag, message or sound may result,
  // since a flag set here would mark the item as taken without the player holding it.
  model->GetItem("Ghost", "GetItemKey", "get.item.key");
  EXPECT_FALSE(model->GetFlag(Flags::GetItemKey)) << "a pickup of an unknown item gives up whole";
  EXPECT_EQ(model->currentMessage.GetValue(), "");
  EXPECT_TRUE(Played().empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Unknown item name: Ghost"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Unknown custom state name: Ghost"));
  // Reading an unknown name gives 0, the same as an item that is not held; only the log tells them
  // apart.
  EXPECT_EQ(model->GetNumber("Ghost"), 0);
  EXPECT_EQ(model->GetCustom("Ghost"), 0);
  // An unknown flag has no binder, so whoever looks one up by name has to expect null.
  EXPECT_EQ(model->GetStateBinder("Nope"), nullptr);
  EXPECT_FALSE(Preferences::HasKey("Ghost_number"));
  EXPECT_EQ(Preferences::SaveCount(), flushes);
}

TEST_F(RoomModelTest, SetFlagWithoutSaveNotifiesThenShowsButWritesNothing) {
  BindNot(Flags::DoorOpened, "Front/Door");
  std::vector<std::string> seen;
  model->SubscribeFlag(Flags::DoorOpened,
                       [&] { seen.push_back(Object("Front/Door").ActiveSelf() ? "door shown" : "door hidden"); });
  const int flushes = Preferences::SaveCount();
  // The order is the reverse of SetFlag: the subscriber still sees the door shown, and the binder
  // hides it afterwards.
  model->SetFlagWithoutSave("DoorOpened");
  EXPECT_TRUE(model->GetFlag(Flags::DoorOpened));
  EXPECT_EQ(seen, std::vector<std::string>{"door shown"}) << "subscribers run before the binder";
  EXPECT_FALSE(Object("Front/Door").ActiveSelf());
  // The stored 0 is the one the new game wrote, so a continue would find this flag unset.
  EXPECT_EQ(Preferences::GetInt("DoorOpened"), 0);
  EXPECT_EQ(Preferences::SaveCount(), flushes);
  // Not guarded like SetFlag: a second call notifies again.
  model->SetFlagWithoutSave("DoorOpened");
  EXPECT_EQ(seen.size(), 2u);
}

TEST_F(RoomModelTest, SetFlagRange) {
  int notified = 0;
  for (const std::string& name : model->Keys()) model->SubscribeFlag(name, [&] { ++notified; });
  {
    LogCapture log;
    // In the declared order GetItemCoin comes after BoxOpened, so the range is empty and no flag
    // is set. The warning is logged even so.
    model->SetFlagRange(Flags::GetItemCoin, Flags::BoxOpened);  // first after last
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "!!!TEST SET FLAG RANGE!!!"));
    for (const std::string& name : model->Keys()) EXPECT_FALSE(model->GetFlag(name)) << name;
  }
  BindNot(Flags::GetItemKey, "Front/BoxOpened/Key");
  // Both ends belong to the range: BoxOpened, GetItemKey and GetItemCoin are set, while First
  // before it and DoorUnlocked after it are not.
  model->SetFlagRange(Flags::BoxOpened, Flags::GetItemCoin);
  EXPECT_FALSE(model->GetFlag(Flags::First));
  EXPECT_TRUE(model->GetFlag(Flags::BoxOpened));
  EXPECT_TRUE(model->GetFlag(Flags::GetItemKey));
  EXPECT_TRUE(model->GetFlag(Flags::GetItemCoin));
  EXPECT_FALSE(model->GetFlag(Flags::DoorUnlocked));
  EXPECT_EQ(Preferences::GetInt("GetItemCoin"), 1);
  EXPECT_FALSE(Object("Front/BoxOpened/Key").ActiveSelf()) << "with visibility update";
  EXPECT_EQ(notified, 0) << "without notification";
}

TEST_F(RoomModelTest, SubscribeFlagWaitsWhileSubscribeItemCountCallsAtOnce) {
  int flagCalls = 0;
  model->SubscribeFlag(Flags::GetItemKey, [&] { ++flagCalls; });
  EXPECT_EQ(flagCalls, 0);
  // The flag is still unset here. A flag callback takes no arguments, so it has to read the flag
  // itself if the value matters.
  model->GetFlagObservable("GetItemKey").Notify();
  EXPECT_EQ(flagCalls, 1) << "called on every notification, whatever the value";

  model->SetNumber("Coin", 2);
  std::vector<std::pair<int, int>> counts;
  model->SubscribeItemCount("Coin", [&](int now, int before) { counts.emplace_back(now, before); });
  // The call made on subscribing has no change to report and passes the current count twice. The
  // increment below passes the real pair, 3 after 2.
  EXPECT_EQ(counts, (std::vector<std::pair<int, int>>{{2, 2}}));
  model->IncrementNumber("Coin");
  EXPECT_EQ(counts.back(), (std::pair<int, int>{3, 2}));
}

TEST_F(RoomModelTest, OwnedSubscriptionsEndWithTheirOwner) {
  int flagCalls = 0, countCalls = 0, customCalls = 0;
  {
    // The owner lives only in this block. Its end is what removes the three subscriptions, with no
    // explicit unsubscribe.
    Engine::SceneObject owner("Face");
    model->SubscribeFlag(&owner, Flags::GetItemKey, [&] { ++flagCalls; });
    model->SubscribeItemCount(&owner, Items::Coin, [&](int, int) { ++countCalls; });
    model->SubscribeCustom(
        &owner, CustomFlags::Dial, [&](int) { ++customCalls; }, false);
    model->SetFlag(Flags::GetItemKey);
    model->IncrementNumber("Coin");
    model->SetCustom(CustomFlags::Dial, 2);
    EXPECT_EQ(flagCalls, 1);
    // The count subscription makes its first call while subscribing, unlike the flag one, and the
    // dial's skips it by passing false.
    EXPECT_EQ(countCalls, 2) << "called at once, then on the change";
    EXPECT_EQ(customCalls, 1);
  }
  model->SetFlag(Flags::GetItemKey);
  // Coin really changes here, from 1 to 2, so a subscription still in place would raise the
  // counter.
  model->IncrementNumber("Coin");
  model->SetCustom(CustomFlags::Dial, 3);
  EXPECT_EQ(flagCalls, 1);
  EXPECT_EQ(countCalls, 2);
  EXPECT_EQ(customCalls, 1);
}

TEST_F(RoomModelTest, CountsAreNotifiedThenWrittenAndFlushed) {
  struct Case {
    const char* what;
    int start;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(Karv::RoomModel&);
    int expected;
  };
  const std::vector<Case> cases = {
      {"increment", 0, [](Karv::RoomModel& m) { m.IncrementNumber("Key"); }, 1},
      {"decrement of 0 has no bound", 0, [](Karv::RoomModel& m) { m.DecrementNumber("Key"); }, -1},
      {"set", 1, [](Karv::RoomModel& m) { m.SetNumber("Key", 7); }, 7},
      {"pickup without update", 1, [](Karv::RoomModel& m) { m.GetItemWithoutUpdate("Key"); }, 2},
  };
  for (const Case& c : cases) {
    Engine::Preferences::OpenInMemory();
    model = TestRoom::NewModel(false);
    model->SetNumber("Key", c.start);
    bool storedWhenNotified = true;
    int notified = 0;
    model->SubscribeItemCount("Key", [&](int, int) {
      ++notified;
      // A store that still holds the start value means the write has not happened yet. In the
      // "set" case the subscriber hears 7 while the store still says 1.
      storedWhenNotified = Preferences::GetInt("Key_number") != c.start;
    });
    // Subscribing has already called back once; without this the later check for exactly one call
    // would see two.
    notified = 0;
    const int flushes = Preferences::SaveCount();
    c.change(*model);
    EXPECT_EQ(model->GetNumber("Key"), c.expected) << c.what;
    EXPECT_EQ(Preferences::GetInt("Key_number"), c.expected) << c.what;
    EXPECT_EQ(Preferences::SaveCount(), flushes + 1) << c.what;
    EXPECT_EQ(notified, 1) << c.what;
    EXPECT_FALSE(storedWhenNotified) << c.what << ": subscribers run before the write";
    // Possessed means a count above 0, so the -1 after decrementing an empty count is not a held
    // item.
    EXPECT_EQ(model->IsItemPossessed("Key"), c.expected > 0) << c.what;
  }
  model.reset();  // before the subscribers' captures go out of scope
}

TEST_F(RoomModelTest, UseItem) {
  // The first four fields describe the call; the rest are the count, the selection and the number
  // of selection notifications expected afterwards.
  struct Case {
    const char* what;
    int held;
    bool selected, useAll;
    int left;
    std::string selection;
    int selectionNotified;
  };
  // The selection is cleared only when the used item is the selected one and its count ends at 0.
  // One of two leaves 1, so Key stays selected and nobody is notified. Using up the Key while Coin
  // is selected leaves Coin alone. Using all of none still ends at 0 and clears the selection.
  const std::vector<Case> cases = {
      {"last one, selected", 1, true, false, 0, "", 1},
      {"one of two, selected", 2, true, false, 1, "Key", 0},
      {"all of three, selected", 3, true, true, 0, "", 1},
      {"last one, another selected", 1, false, false, 0, "Coin", 0},
      // No lower bound: a lock that takes back clue items uses each one, held or not.
      {"none held", 0, false, false, -1, "Coin", 0},
      {"all of none", 0, true, true, 0, "", 1},
  };
  for (const Case& c : cases) {
    int selectionNotified = 0;
    Engine::Preferences::OpenInMemory();
    auto fresh = TestRoom::NewModel(false);
    fresh->SetNumber("Key", c.held);
    fresh->itemSelected.SetValue(c.selected ? "Key" : "Coin");
    // Subscribed after the selection is made and without the first call, so the counter sees only
    // what UseItem does.
    fresh->itemSelected.Subscribe([&](const std::string&) { ++selectionNotified; }, false);
    fresh->UseItem(Items::Key, c.useAll);
    EXPECT_EQ(fresh->GetItemCount(Items::Key), c.left) << c.what;
    EXPECT_EQ(Preferences::GetInt("Key_number"), c.left) << c.what;
    EXPECT_EQ(fresh->SelectedItemName(), c.selection) << c.what;
    EXPECT_EQ(selectionNotified, c.selectionNotified) << c.what;
  }
}

TEST_F(RoomModelTest, ItemSelectionAndTags) {
  model->itemSelected.SetValue("Coin");
  EXPECT_TRUE(model->IsItemSelected(Items::Coin));
  EXPECT_FALSE(model->IsItemSelected(Items::Key));
  // The tag belongs to the selected item's configuration: Coin carries Metal and Lamp does not.
  EXPECT_TRUE(model->IsItemSelectedWithTag(TestRoom::Tags::Metal));
  model->itemSelected.SetValue("Lamp");
  EXPECT_FALSE(model->IsItemSelectedWithTag(TestRoom::Tags::Metal));
  model->itemSelected.SetValue("");
  // An empty selection matches no item, so it has no tags either.
  EXPECT_FALSE(model->IsItemSelectedWithTag("Metal"));
  EXPECT_FALSE(model->roomConfiguration.HasItemTag("Nothing", "Metal"));
}

TEST_F(RoomModelTest, GetItemCountsSetsTheFlagAndShowsTheMessage) {
  BindNot(Flags::GetItemKey, "Front/BoxOpened/Key");
  std::vector<std::string> order;
  model->SubscribeItemCount("Key", [&](int now, int) { order.push_back("count " + std::to_string(now)); });
  model->SubscribeFlag(Flags::GetItemKey, [&] { order.push_back("flag"); });
  model->currentMessage.Subscribe([&](const std::string& text) { order.push_back(text); }, false);
  // Subscribing to the count has already recorded "count 0"; clearing leaves only what the pickup
  // itself causes.
  order.clear();
  model->GetItem(Items::Key, Flags::GetItemKey, "get.item.key");
  // The pickup raises the count first, then sets the flag, and shows its message last. The message
  // is the localized text for the key, not the key itself.
  EXPECT_EQ(order, (std::vector<std::string>{"count 1", "flag", "鍵を手に入れた。"}));
  EXPECT_EQ(Preferences::GetInt("Key_number"), 1);
  EXPECT_EQ(Preferences::GetInt("GetItemKey"), 1);
  EXPECT_FALSE(Object("Front/BoxOpened/Key").ActiveSelf());
  EXPECT_EQ(Played(), std::vector<std::string>{"Get"});

  // A second pickup under the same flag adds to the count; the flag is not set twice. Muted, and
  // with the key "", nothing is heard or shown.
  order.clear();
  model->GetItem(Items::Key, Flags::GetItemKey, "", true);
  EXPECT_EQ(order, (std::vector<std::string>{"count 2"}));
  // The list still holds the one sound of the first pickup, so the muted one added nothing.
  EXPECT_EQ(Played(), std::vector<std::string>{"Get"});
}

TEST_F(RoomModelTest, ShowMessage) {
  // The texts compared below are the English ones, so the language is fixed before the first
  // message is looked up.
  Karv::GameSettings::language = Karv::LanguageType::En;
  model->currentMessage.SetValue("earlier");
  int shown = 0;
  model->currentMessage.Subscribe([&](const std::string&) { ++shown; }, false);
  // An empty key is a request for no message: the earlier text stays and subscribers are not
  // called.
  model->ShowMessage("");
  EXPECT_EQ(model->currentMessage.GetValue(), "earlier");
  EXPECT_EQ(shown, 0);
  model->ShowMessage("dial.turned", "3");
  EXPECT_EQ(model->currentMessage.GetValue(), "Dial at 3.");
  model->ShowMessage("dial.turned");
  EXPECT_EQ(model->currentMessage.GetValue(), "Dial at {0}.") << "without values the text is used as it is";
  {
    LogCapture log;
    model->ShowMessage("no.such.key");
    // Unlike the empty key, an unknown one does replace the message, with an empty text.
    EXPECT_EQ(model->currentMessage.GetValue(), "");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown message key: no.such.key"));
  }
  // The three are the filled text, the raw text with its placeholder, and the empty text of the
  // unknown key.
  EXPECT_EQ(shown, 3);
}

TEST_F(RoomModelTest, CustomStates) {
  std::vector<std::pair<int, int>> seen;
  model->SubscribeCustom(CustomFlags::Dial, [&](int now, int before) { seen.emplace_back(now, before); });
  int single = -1;
  model->SubscribeCustom(
      "Dial", [&](int now) { single = now; }, false);
  // The two-argument subscriber is called at once, with the current value 2 as both now and
  // before. The single-argument one passed false and stays at -1.
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{2, 2}}));
  EXPECT_EQ(single, -1);
  const int flushes = Preferences::SaveCount();
  model->SetCustom(CustomFlags::Dial, 5);
  EXPECT_EQ(seen.back(), (std::pair<int, int>{5, 2}));
  EXPECT_EQ(single, 5);
  EXPECT_EQ(Preferences::GetInt("Dial_custom"), 5);
  // The last argument turns off only the notification. The value still changes and is stored,
  // which is why two flushes are expected in all.
  model->SetCustom(CustomFlags::Dial, 6, false);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(model->GetCustom("Dial"), 6);
  EXPECT_EQ(Preferences::GetInt("Dial_custom"), 6);
  EXPECT_EQ(Preferences::SaveCount(), flushes + 2);
  model->NotifyCustom(CustomFlags::Dial);
  // NotifyCustom reports without a change, so before is the current 6. The 5 that the quiet call
  // replaced is not passed on to anyone.
  EXPECT_EQ(seen.back(), (std::pair<int, int>{6, 6}));
}

TEST_F(RoomModelTest, NavigationObservablesNotifyAndOnlyListedFacesAreRemembered) {
  std::vector<std::string> views;
  model->inputViewed.Subscribe([&](const std::string& v) { views.push_back("input " + v); }, false);
  model->itemViewed.Subscribe([&](const std::string& v) { views.push_back("item " + v); }, false);
  model->ShowInputView(TestRoom::InputViews::DoorLock);
  model->ShowItem(Items::Lamp);
  model->CloseItemView();
  // Closing the item view goes out on the same observable as opening it, with an empty name, so
  // subscribers have to treat "" as closed.
  EXPECT_EQ(views, (std::vector<std::string>{"input DoorLock", "item Lamp", "item "}));

  model->MoveFace(Faces::Back);
  EXPECT_EQ(Preferences::GetString("current_face"), "Back");
  const int flushes = Preferences::SaveCount();
  // The move itself works for a name outside the list, but the stored face stays at Back and
  // nothing is flushed. A continue would resume at Back.
  model->MoveFace("Closeup");  // not a listed face
  EXPECT_EQ(model->currentFace.GetValue(), "Closeup");
  EXPECT_EQ(Preferences::GetString("current_face"), "Back");
  EXPECT_EQ(Preferences::SaveCount(), flushes);
}

TEST_F(RoomModelTest, AThrowingSubscriberDoesNotLoseTheWrite) {
  // The failure reaches the caller, but only after the operation has finished and stored its state.
  model->SubscribeFlag(Flags::BoxOpened, [] { throw std::runtime_error("broken face"); });
  bool later = false;
  // This one is subscribed after the failing one and comes later in the same pass, so it shows
  // whether the pass goes on.
  model->SubscribeFlag(Flags::BoxOpened, [&] { later = true; });
  EXPECT_THROW(model->SetFlag(Flags::BoxOpened), std::runtime_error);
  EXPECT_FALSE(later) << "the pass ends at the failing subscriber";
  EXPECT_EQ(Preferences::GetInt("BoxOpened"), 1);

  // Subscribing calls back at once with the count 0, so the callback throws only at 1. Throwing
  // unconditionally would fail here instead of inside GetItem.
  model->SubscribeItemCount("Key", [](int now, int) {
    if (now == 1) throw std::runtime_error("broken icon");
  });
  // The count subscriber fails at the first step of the pickup. The write, the flag and the
  // message still have to follow before the exception leaves GetItem.
  EXPECT_THROW(model->GetItem(Items::Key, Flags::GetItemKey, "get.item.key"), std::runtime_error);
  EXPECT_EQ(Preferences::GetInt("Key_number"), 1);
  EXPECT_TRUE(model->GetFlag(Flags::GetItemKey)) << "the pickup completes: the item must not be left lying";
  EXPECT_EQ(Preferences::GetInt("GetItemKey"), 1);
  EXPECT_NE(model->currentMessage.GetValue(), "");

  // Passing false avoids the first call, which would throw while subscribing.
  model->SubscribeCustom(
      "Dial", [](int) { throw std::runtime_error("broken dial"); }, false);
  EXPECT_THROW(model->SetCustom("Dial", 9), std::runtime_error);
  EXPECT_EQ(Preferences::GetInt("Dial_custom"), 9);
}

TEST(RoomConfigurationTest, BuildsTheTablesAndRejectsDuplicates) {
  Karv::RoomConfiguration config = TestRoom::Configuration(false);
  EXPECT_EQ(config.initialFace, "Front");
  EXPECT_EQ(config.itemSlotCount, 3);
  // No list of faces is different from an empty one: the optional holds no value at all when the
  // room does not remember faces.
  EXPECT_FALSE(config.saveFaceNames.has_value());
  ASSERT_EQ(config.itemData.size(), 3u);
  EXPECT_EQ(config.itemData[1].descriptionKey, "zoom.item.coin_shiny");
  // The lamp's key has the form derived from the item name, while the coin's above ends in
  // "coin_shiny", which its name alone does not give.
  EXPECT_EQ(config.itemData[2].descriptionKey, "zoom.item.lamp");
  EXPECT_TRUE(config.itemData[2].isZoomVariant);
  // The lamp is a zoom variant whose target is still its own name.
  EXPECT_EQ(config.itemData[2].targetName, "Lamp");
  EXPECT_EQ(config.itemCombinationData.at(0).itemNameResult, "Lamp");
  EXPECT_TRUE(config.itemCombinationData.at(0).commutative);
  EXPECT_EQ(config.GetCustomStates().at("Dial"), TestRoom::DIAL_INITIAL);

  LogCapture quiet;
  // Dial is already in the configuration, so even a different initial value is refused instead of
  // replacing the first.
  EXPECT_THROW(config.AddCustom(CustomFlags::Dial, 1), std::invalid_argument);
  EXPECT_THROW(Karv::RoomConfiguration({"A", "B", "A"}, {}, "Front", 1), std::invalid_argument);
  // The slots differ, 0 and 1, but the shared name alone is enough to reject the items.
  EXPECT_THROW(Karv::RoomConfiguration({"A"}, {Karv::ItemData("X", 0), Karv::ItemData("X", 1)}, "Front", 1),
               std::invalid_argument);
  Karv::RoomConfiguration plain({"A"}, {Karv::ItemData("DrawerKeyStained", 0)}, "Front", 1);
  // Each capital starts a new word: the words are put in lower case and joined by underscores, so
  // DrawerKeyStained ends as drawer_key_stained.
  EXPECT_EQ(plain.itemData[0].descriptionKey, "zoom.item.drawer_key_stained");
  EXPECT_FALSE(plain.itemData[0].isZoomVariant);
  EXPECT_FALSE(plain.itemData[0].isIconVariant);
  EXPECT_TRUE(plain.itemCombinationData.empty());
  EXPECT_TRUE(plain.GetCustomStates().empty());

  Karv::ItemData crayons("CrayonBox", 4);
  // The calls can be chained because they work on the same item. SetIconVariant leaves the target
  // name given just before, and adding a tag twice keeps both entries.
  crayons.SetZoomVariant("CrayonBoxZoom").SetIconVariant().AddTag("Box").AddTag("Box");
  EXPECT_EQ(crayons.targetName, "CrayonBoxZoom");
  EXPECT_TRUE(crayons.isZoomVariant);
  EXPECT_TRUE(crayons.isIconVariant);
  EXPECT_EQ(crayons.tags, (std::vector<std::string>{"Box", "Box"}));
  EXPECT_EQ(crayons.slot, 4);
}

}  // namespace
