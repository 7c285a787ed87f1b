// Continue and new game through a real store file: what one room scene wrote, the next one reads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "karv/state/FlagNode.h"
#include "karv/settings/PrefsManager.h"
#include "tests/karv/state/RoomFixture.h"
#include "engine/core/Reset.h"

namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Preferences;
using TestRoom::CustomFlags;
using TestRoom::Faces;
using TestRoom::Flags;
using TestRoom::Items;

// Runs room models over a real file: one model plays and is destroyed, Restart opens the store on
// the file again, and a second model is built to continue or to start anew. The folder name joins
// the process id and the test name, so tests running side by side do not share a file. The engine
// is reset before the store is opened on the file, and the managers are created after both. A
// model should end before Restart when a test is about what the next scene finds.
class RestoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder =
        std::filesystem::temp_directory_path() / ("karv-restore-" + std::to_string(::getpid()) + "-" + info->name());
    // Clears what an earlier run with the same process id may have left, since a leftover file
    // would look like a saved game.
    std::filesystem::remove_all(folder);
    path = (folder / "prefs.json").string();
    Engine::ResetAll();
    Preferences::Open(path);
    managers = std::make_unique<TestRoom::ManagersScope>();
  }
  void TearDown() override {
    managers.reset();
    Engine::ResetAll();
    std::filesystem::remove_all(folder);
  }

  // The application ends and starts again: only what reached the file survives.
  void Restart() {
    Preferences::OpenInMemory();
    Preferences::Open(path);
  }

  // Plays a little: a few flags, counts, the dial, and a listed face.
  void Play(Karv::RoomModel& model) {
    model.SetFlag(Flags::First);
    model.SetFlag(Flags::BoxOpened);
    // The pickup sets GetItemKey as well as the count, so a continue has to bring back three
    // flags, not only the two set directly.
    model.GetItem(Items::Key, Flags::GetItemKey, "get.item.key");
    model.SetNumber("Coin", 3);
    model.SetCustom(CustomFlags::Dial, 7);
    model.MoveFace(Faces::Back);
    // The selection and the message are set so that a continue can be seen to drop them.
    model.itemSelected.SetValue("Key");
    model.currentMessage.SetValue("transient");
  }

  std::filesystem::path folder;
  std::string path;
  std::unique_ptr<TestRoom::ManagersScope> managers;
};

TEST_F(RestoreTest, ContinueRestoresExactlyWhatThePreviousSceneWrote) {
  {
    // The inner scope ends this model before the restart, so the second one can learn of the play
    // only from the store.
    auto first = TestRoom::NewModel(false);
    Play(*first);
  }
  Restart();
  Engine::SceneObject root("Faces");
  TestRoom::BuildFaces(root);
  LogCapture log;
  std::vector<std::string> countsSeen;
  auto model = TestRoom::NewModel(true);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "loaded"));
  for (Flags f : {Flags::First, Flags::BoxOpened, Flags::GetItemKey}) EXPECT_TRUE(model->GetFlag(f)) << KarvName(f);
  for (Flags f : {Flags::GetItemCoin, Flags::DoorUnlocked, Flags::LampMade, Flags::DoorOpened})
    EXPECT_FALSE(model->GetFlag(f)) << KarvName(f);
  EXPECT_EQ(model->GetItemCount(Items::Key), 1);
  EXPECT_EQ(model->GetItemCount(Items::Coin), 3);
  EXPECT_EQ(model->GetItemCount(Items::Lamp), 0);
  EXPECT_EQ(model->GetCustom(CustomFlags::Dial), 7);
  EXPECT_EQ(model->currentFace.GetValue(), "Back");
  // The selections and the message are not room state.
  EXPECT_EQ(model->itemSelected.GetValue(), "");
  EXPECT_EQ(model->currentMessage.GetValue(), "");
  EXPECT_TRUE(Karv::PrefsManager::SaveDataExists());

  // Views bound after the model was built see the restored flags.
  Engine::SceneObject* box = root.Find("Front/Box");
  auto closed = Karv::FlagNode::Not(Flags::BoxOpened);
  // AddTarget evaluates at once. BoxOpened was restored as set, so Not(BoxOpened) is false and the
  // box is hidden with no further flag change.
  for (auto* binder : closed->GetBindersInTree(*model)) binder->AddTarget(box, closed, *model);
  EXPECT_FALSE(box->ActiveSelf());
}

// Everything a continued game must get back, as one comparable value.
std::string Snapshot(Karv::RoomModel& model) {
  // After Play the text holds "BoxOpened=1 " and "Coin#3 " and ends in "Dial=7 face=Back".
  // StoredSnapshot must build exactly the same format, because the two are compared as plain text.
  std::string out;
  for (const std::string& name : model.Keys()) out += name + (model.GetFlag(name) ? "=1 " : "=0 ");
  for (const auto& item : model.roomConfiguration.itemData)
    out += item.name + "#" + std::to_string(model.GetNumber(item.name)) + " ";
  out += "Dial=" + std::to_string(model.GetCustom("Dial")) + " face=" + model.currentFace.GetValue();
  return out;
}

// The same, as the store file holds it.
std::string StoredSnapshot(Karv::RoomModel& model) {
  std::string out;
  // The store keeps a flag under its own name, where only 1 counts as set. Counts add "_number" to
  // the item name and the custom state adds "_custom".
  for (const std::string& name : model.Keys()) out += name + (Preferences::GetInt(name) == 1 ? "=1 " : "=0 ");
  for (const auto& item : model.roomConfiguration.itemData)
    out += item.name + "#" + std::to_string(Preferences::GetInt(item.name + "_number")) + " ";
  out +=
      "Dial=" + std::to_string(Preferences::GetInt("Dial_custom")) + " face=" + Preferences::GetString("current_face");
  return out;
}

TEST_F(RestoreTest, AnyMixOfChangesIsOnDiskAtOnceAndSurvivesARestart) {
  // A fixed pseudo-random play of every persistent operation. After each change the file already
  // holds it (the application may be killed at any moment); after each round a new room scene
  // continues the game.
  unsigned seed = 12345;
  // A linear congruential generator: the unsigned product wraps on overflow, which the language
  // defines. The upper bits are used because the low bits of such a generator repeat after short
  // periods. The result lies in 0 to n - 1.
  auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  const std::vector<std::string> flags = Karv::NamesOf<Flags>();
  const std::vector<std::string> items = {"Key", "Coin", "Lamp"};
  // Round 0 starts a new game; the later rounds continue from what the round before left in the
  // file.
  bool load = false;
  for (int round = 0; round < 4; ++round) {
    std::string expected;
    {
      auto model = TestRoom::NewModel(load);
      for (int step = 0; step < 20; ++step) {
        const std::string& flag = flags[next(flags.size())];
        const std::string& item = items[next(items.size())];
        switch (next(9)) {
          case 0: model->SetFlag(flag, next(2) == 0, next(2) == 0); break;
          case 1: model->GetItem(item, flag, "", true); break;
          // Neither this nor the decrement below is bounded, so a count may go below 0 and has to
          // survive the restart like any other.
          case 2: model->IncrementNumber(item); break;
          case 3: model->DecrementNumber(item); break;
          case 4: model->SetNumber(item, static_cast<int>(next(5))); break;
          case 5:
            // Selecting the item first makes UseItem also take the path that clears the selection
            // once the count reaches 0.
            model->itemSelected.SetValue(item);
            model->UseItem(item, next(2) == 0);
            break;
          case 6: model->SetCustom("Dial", static_cast<int>(next(10)), next(2) == 0); break;
          case 7: model->MoveFace(next(2) == 0 ? "Front" : "Back"); break;
          case 8: model->GetItemWithoutUpdate(item); break;
        }
        // The model stays alive while the store is opened again, so the next step goes on from the
        // same room but writes to the newly read store.
        Restart();
        // Stops at the first difference, because the following steps would build on a state that
        // already disagrees with the file.
        ASSERT_EQ(StoredSnapshot(*model), Snapshot(*model)) << "round " << round << " step " << step;
      }
      expected = Snapshot(*model);
    }
    Restart();
    auto resumed = TestRoom::NewModel(true);
    ASSERT_EQ(Snapshot(*resumed), expected) << "round " << round;
    load = true;
  }
}

TEST_F(RestoreTest, ANewGameResetsTheRoomAndTheStore) {
  {
    auto first = TestRoom::NewModel(false);
    Play(*first);
  }
  Restart();
  auto fresh = TestRoom::NewModel(false);
  for (const std::string& name : fresh->Keys()) {
    EXPECT_FALSE(fresh->GetFlag(name)) << name;
    // The fallback of -1 tells a stored 0 from a key that is missing: a new game has to write the
    // zeros.
    EXPECT_EQ(Preferences::GetInt(name, -1), 0) << name;
  }
  EXPECT_EQ(fresh->GetItemCount(Items::Key), 0);
  EXPECT_EQ(Preferences::GetInt("Coin_number", -1), 0);
  EXPECT_EQ(fresh->GetCustom(CustomFlags::Dial), TestRoom::DIAL_INITIAL);
  EXPECT_EQ(Preferences::GetInt("Dial_custom", -1), TestRoom::DIAL_INITIAL);
  EXPECT_EQ(fresh->currentFace.GetValue(), "Front");
  // A new game writes its initial values, face included, and still does not count as a save to
  // continue.
  EXPECT_FALSE(Karv::PrefsManager::SaveDataExists());
  fresh.reset();

  Restart();
  auto resumed = TestRoom::NewModel(true);
  EXPECT_FALSE(resumed->GetFlag(Flags::BoxOpened));
  EXPECT_EQ(resumed->GetItemCount(Items::Coin), 0);
  EXPECT_EQ(resumed->currentFace.GetValue(), "Front") << "no face of the earlier game survives a new one";
}

TEST_F(RestoreTest, ANewGameNeverResumesAtAFaceOfTheGameBefore) {
  // The new game's initial face is not listed, so nothing overwrites the old resume face.
  Karv::RoomConfiguration config(Karv::NamesOf<Flags>(), {}, Faces::Front, 1, {}, std::vector<Faces>{Faces::Back});
  {
    // The models are built directly here, so the choice between a new game and a continue is set
    // by hand before each one.
    Karv::GameSettings::load = false;
    Karv::RoomModel first(config);
    first.MoveFace(Faces::Back);
  }
  Restart();
  {
    Karv::GameSettings::load = false;
    Karv::RoomModel second(config);
  }
  Restart();
  Karv::GameSettings::load = true;
  Karv::RoomModel resumed(config);
  // Back is a listed face and would be accepted if it were still stored. Front therefore shows
  // that building the second model removed it.
  EXPECT_EQ(resumed.currentFace.GetValue(), "Front");
}

TEST_F(RestoreTest, ContinueFallsBackToTheInitialFaceAndMissingKeysReadZero) {
  struct Case {
    const char* what;
    bool rememberFaces;
    const char* storedFace;  // nullptr: none stored
    const char* expectedFace;
  };
  // A stored face counts only if the room lists it: "Back" is resumed when faces are remembered
  // and ignored when none are listed, and "Attic" falls back to Front.
  const std::vector<Case> cases = {
      {"nothing stored", true, nullptr, "Front"},
      {"stored and listed", true, "Back", "Back"},
      {"no faces listed", false, "Back", "Front"},
      {"a face the room does not list", true, "Attic", "Front"},
  };
  for (const Case& c : cases) {
    Preferences::DeleteAll();
    if (c.storedFace) Preferences::SetString("current_face", c.storedFace);
    // Restart reads the file, so the stored face has to be flushed before it.
    Preferences::Save();
    Restart();
    auto model = TestRoom::NewModel(true, c.rememberFaces);
    EXPECT_EQ(model->currentFace.GetValue(), c.expectedFace) << c.what;
    // Nothing stored at all: every flag unset, every count 0, and the custom state 0 rather than
    // its initial value (a state added to the room after the game was saved).
    EXPECT_FALSE(model->GetFlag(Flags::First)) << c.what;
    EXPECT_EQ(model->GetItemCount(Items::Key), 0) << c.what;
    EXPECT_EQ(model->GetCustom(CustomFlags::Dial), 0) << c.what;
  }
}

TEST_F(RestoreTest, LoadKeysNotifiesCountsAndStatesButNotFlags) {
  auto model = TestRoom::NewModel(false);
  Engine::SceneObject root("Faces");
  TestRoom::BuildFaces(root);
  Engine::SceneObject* box = root.Find("Front/Box");
  auto closed = Karv::FlagNode::Not(Flags::BoxOpened);
  for (auto* binder : closed->GetBindersInTree(*model)) binder->AddTarget(box, closed, *model);
  int flagCalls = 0;
  std::vector<int> coins, dials;
  model->SubscribeFlag(Flags::BoxOpened, [&] { ++flagCalls; });
  // The count subscriber is called at once with 0, while the flag subscriber above waits and the
  // dial's passes false to skip that first call.
  model->SubscribeItemCount("Coin", [&](int now, int) { coins.push_back(now); });
  model->SubscribeCustom(
      CustomFlags::Dial, [&](int now) { dials.push_back(now); }, false);
  // These go straight into the store, so the model still holds the old values until LoadKeys reads
  // them.
  Preferences::SetInt("BoxOpened", 1);
  Preferences::SetInt("GetItemCoin", 2);  // only 1 means set
  Preferences::SetInt("Coin_number", 4);
  Preferences::SetInt("Dial_custom", 3);
  model->LoadKeys();
  EXPECT_TRUE(model->GetFlag(Flags::BoxOpened));
  EXPECT_FALSE(model->GetFlag(Flags::GetItemCoin));
  EXPECT_FALSE(box->ActiveSelf()) << "the flag's binder is updated";
  EXPECT_EQ(flagCalls, 0);
  // The 0 comes from subscribing and the 4 from LoadKeys. The dial has only the 3, as its first
  // call was skipped.
  EXPECT_EQ(coins, (std::vector<int>{0, 4}));
  EXPECT_EQ(dials, (std::vector<int>{3}));
}

TEST_F(RestoreTest, EscapeErasesTheResumableGameButKeepsTheRoomInMemory) {
  auto model = TestRoom::NewModel(false);
  Play(*model);
  // The accepted policy and the shown tutorial are stored beside the room's keys and must outlive
  // the erasing of the game.
  Karv::PrefsManager::SavePolicyAccepted();
  Preferences::SetInt(Karv::PrefsManager::TUTORIAL_SHOWN_KEY, 1);
  std::vector<int> keys;
  model->SubscribeItemCount("Key", [&](int now, int) { keys.push_back(now); });
  // Taken after all the set-up writes, so that only the two erasing calls are counted.
  const int flushes = Preferences::SaveCount();
  model->DeleteKeys();
  Karv::PrefsManager::SaveComplete();
  EXPECT_EQ(Preferences::SaveCount(), flushes + 2) << "one flush for DeleteKeys, one for SaveComplete";
  EXPECT_TRUE(model->GetFlag(Flags::BoxOpened)) << "flags in memory stay until the scene ends";
  EXPECT_EQ(model->GetItemCount(Items::Key), 0);
  // The 1 is the call made on subscribing, with the key Play picked up; the 0 is DeleteKeys.
  // Counts and the dial go back in memory and notify, unlike the flags.
  EXPECT_EQ(keys, (std::vector<int>{1, 0}));
  EXPECT_EQ(model->GetCustom(CustomFlags::Dial), TestRoom::DIAL_INITIAL);

  Restart();
  EXPECT_FALSE(Karv::PrefsManager::SaveDataExists());
  EXPECT_EQ(Preferences::GetInt(Karv::PrefsManager::COMPLETED_KEY), 1);
  EXPECT_TRUE(Karv::PrefsManager::IsPolicyAccepted());
  EXPECT_EQ(Preferences::GetInt(Karv::PrefsManager::TUTORIAL_SHOWN_KEY), 1);
  // The flag is stored as 0 rather than removed, or the fallback of -1 would come back.
  EXPECT_EQ(Preferences::GetInt("BoxOpened", -1), 0);
  EXPECT_EQ(Preferences::GetInt("Dial_custom", -1), TestRoom::DIAL_INITIAL);
}

}  // namespace
