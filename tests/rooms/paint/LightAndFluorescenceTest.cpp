// The room light and what it shows, played in the room scene through taps on the virtual clock:
// fitting the light switch beside the door, switching it, the two panels by the door whose
// fluorescent marks glow only in the dark, and the fluorescence lock of the white sub-room that those
// marks open. Saved games are written into the preferences store and continued, as the title does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Headless.h"
#include "engine/testing/TempDir.h"
#include "karv/settings/GameSettings.h"
#include "karv/settings/PrefsManager.h"
#include "karv/services/TextAssetManager.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/gadgets/PaintFadeMaterial.h"
#include "rooms/paint/inputs/FluorescenceInput.h"
#include "tests/karv/testing/PastTheTitle.h"
#include "tests/rooms/paint/PaintRoom.h"

using Engine::Headless;

namespace {

using namespace Paint;

constexpr const char* ROOM = "Canvas/Stage/RoomView/";
constexpr const char* BAR = "Canvas/Stage/InventoryBar/ItemBox/";
constexpr const char* BACK = "Canvas/Stage/RoomButtons/BackButton";

struct Saved {
  std::vector<Flags> flags;
  std::vector<std::pair<Items, int>> items;
  int paint = DoorPaintState::NONE;
  int temperature = AirConditionerTemperature::MIDDLE;
};

// Step 14 done: the light switch is held, the temperature coat is on and the air conditioner is
// cold, so the door leads into the white sub-room.
const Saved SWITCH_TAKEN{
    {Flags::GetItemPalette, Flags::GetItemTemperaturePaint, Flags::DoorPaintedTemperature, Flags::GetItemLightSwitch},
    {{Items::TemperaturePaint, 1}, {Items::LightSwitch, 1}},
    DoorPaintState::TEMPERATURE,
    AirConditionerTemperature::LOW};

Saved Fitted() {
  Saved saved = SWITCH_TAKEN;
  saved.flags.push_back(Flags::PutItemLightSwitch);
  saved.items = {{Items::TemperaturePaint, 1}};
  return saved;
}

struct LightScene : ::testing::Test {
  PaintTest::GameAssets assets;
  Headless stage;
  Engine::LogCapture log;

  void Continue(const Saved& saved) {
    Engine::Preferences::DeleteAll();
    KarvTest::PassTheTitle();
    Engine::Preferences::SetInt(NameOf(Flags::First), 1);
    Engine::Preferences::SetInt(Karv::PrefsManager::TUTORIAL_SHOWN_KEY, 1);
    for (Flags flag : saved.flags) Engine::Preferences::SetInt(NameOf(flag), 1);
    for (const auto& [item, count] : saved.items)
      Engine::Preferences::SetInt(NameOf(item) + Karv::RoomModel::NUMBER_SUFFIX, count);
    Engine::Preferences::SetInt(NameOf(CustomFlags::DoorPaintState) + Karv::RoomModel::CUSTOM_SUFFIX, saved.paint);
    Engine::Preferences::SetInt(NameOf(CustomFlags::AirConditionerTemperature) + Karv::RoomModel::CUSTOM_SUFFIX,
                                saved.temperature);
    Restart();
  }
  // Starts the room scene again from what is saved, as Continue on the title does.
  void Restart() {
    Karv::GameSettings::load = true;
    ASSERT_TRUE(stage.LoadScene("Main"));
    stage.RunFor(0.3);
    ASSERT_NE(PaintTest::LoadedModel(), nullptr);
  }

  static std::string NameOf(auto value) { return std::string(Karv::NameOf(value)); }
  static Karv::RoomModel& Model() { return *PaintTest::LoadedModel(); }
  static std::string Face() { return Model().currentFace.GetValue(); }

  void Tap(const std::string& path) { ASSERT_TRUE(stage.Tap(path)) << path << ": " << stage.Error(); }
  void TapOn(const char* face, const std::string& path) { Tap(std::string(ROOM) + face + "/" + path); }
  void Select(Items item) {
    const auto& data = Model().roomConfiguration.itemData.at(static_cast<std::size_t>(item));
    Tap(std::string(BAR) + "ItemSlot" + std::to_string(data.slot) + "/" + NameOf(item) + "/Button");
    ASSERT_TRUE(Model().IsItemSelected(item));
  }
  static bool Shown(const char* face, const std::string& path) {
    Engine::SceneObject* object = Headless::Find(std::string(ROOM) + face + "/" + path);
    return object && object->ActiveInHierarchy();
  }
  static bool ArrowsShown() {
    Engine::SceneObject* button = Headless::Find("Canvas/Stage/RoomButtons/LeftButton");
    return button && button->ActiveInHierarchy();
  }
  void ExpectSaid(const std::string& key) {
    EXPECT_FALSE(Karv::TextAssetManager::GetMessage(key).empty()) << key;
    EXPECT_EQ(Model().currentMessage.GetValue(), Karv::TextAssetManager::GetMessage(key)) << key;
  }
  static int Played(const std::string& clip) {
    const auto& played = Engine::Audio::Played();
    return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const auto& r) { return r.clip == clip; }));
  }
};

TEST_F(LightScene, TheSwitchIsFittedInItsCloseUpAndOnlyTheNextTapSwitchesTheLightOff) {
  Continue(SWITCH_TAKEN);
  TapOn("Door", NMDoor::switchRect);
  ASSERT_EQ(Face(), "LightSwitch");
  EXPECT_FALSE(Shown("LightSwitch", NMLightSwitch::lightSwitchPut));

  // Nothing selected: the empty recess only says so.
  TapOn("LightSwitch", NMLightSwitch::lightSwitchRect);
  ExpectSaid("light_switch.none");
  EXPECT_FALSE(Model().GetFlag(Flags::PutItemLightSwitch));
  EXPECT_EQ(Model().GetItemCount(Items::LightSwitch), 1);

  Select(Items::LightSwitch);
  TapOn("LightSwitch", NMLightSwitch::lightSwitchRect);
  EXPECT_TRUE(Model().GetFlag(Flags::PutItemLightSwitch));
  EXPECT_EQ(Model().GetItemCount(Items::LightSwitch), 0);
  EXPECT_TRUE(Shown("LightSwitch", NMLightSwitch::lightSwitchPut));
  ExpectSaid("light_switch.put");
  EXPECT_EQ(Played("Switch"), 1);
  EXPECT_EQ(Face(), "LightSwitch") << "fitting it keeps the player here";
  EXPECT_FALSE(Headless::Find(std::string(ROOM) + "Door/" + NMDoor::dark)->ActiveSelf())
      << "fitting it does not switch the light";

  TapOn("LightSwitch", NMLightSwitch::lightSwitchRect);
  EXPECT_EQ(Face(), "Door");
  EXPECT_TRUE(Shown("Door", NMDoor::lightSwitch)) << "the door shows the fitted switch too";
  EXPECT_TRUE(Shown("Door", NMDoor::dark));
  EXPECT_FALSE(ArrowsShown());
  EXPECT_EQ(Played("Switch"), 2);

  // The fitted switch on the door turns it back on there; the close-up is no longer the way.
  TapOn("Door", NMDoor::switchRect);
  EXPECT_EQ(Face(), "Door");
  EXPECT_FALSE(Shown("Door", NMDoor::dark));
  EXPECT_TRUE(ArrowsShown());
}

// Each panel is reached from the door and from the wall it also stands on; back leads to whichever
// it was reached from. Lit it shows no mark; in the dark its one mark glows and the dark answers.
TEST_F(LightScene, ThePanelsShowTheirMarkOnlyInTheDarkAndLeadBackWhereTheyWereReachedFrom) {
  struct Case {
    const char* face;
    const char* doorRegion;
    Faces wall;
    const char* wallRegion;
    const char* mark;
  } cases[] = {
      {"ColorPanel", NMDoor::colorPanelRect, Faces::WallExit, NMWallExit::colorPanelRect,
       NMColorPanel::fluorescenceHint1},
      {"DoorPanel", NMDoor::doorPanelRect, Faces::Shelf, NMShelf::doorPanelRect, NMDoorPanel::fluorescenceHint3},
  };
  Continue(Fitted());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    Model().MoveFace(c.wall);
    TapOn(NameOf(c.wall).c_str(), c.wallRegion);
    ASSERT_EQ(Face(), c.face);
    EXPECT_FALSE(Shown(c.face, NMColorPanel::dark));
    Tap(BACK);
    EXPECT_EQ(Face(), NameOf(c.wall));

    Model().MoveFace(Faces::Door);
    TapOn("Door", NMDoor::switchRect);
    ASSERT_TRUE(Shown("Door", NMDoor::dark));
    TapOn("Door", c.doorRegion);
    ASSERT_EQ(Face(), c.face);
    EXPECT_TRUE(Shown(c.face, c.mark));
    TapOn(c.face, NMColorPanel::dark);
    ExpectSaid("fluorescent_hint");
    Tap(BACK);
    EXPECT_EQ(Face(), "Door");
    TapOn("Door", NMDoor::switchRect);  // light on again for the next panel
  }
}

// The screens of the light as a player sees them, before and after a restart with Continue: the
// light is not kept, so the restarted game starts lit, and switched off again it looks the same as
// before. The filled dot under each panel's mark glows where the door shows it (the panels are the
// door's drawn 3.2 times nearer, centred at 360, 430). Saved as PNG.
TEST_F(LightScene, TheLightScreensLookTheSameAfterARestartWithContinue) {
  Engine::Renderer renderer;
  RegisterPaintFadeMaterial(renderer.Materials());
  Engine::TempDir folder("karv-light");
  struct Shot {
    std::string name;
    std::vector<Engine::Color> pixels;
  };
  // Face points to compare; the filled dots of the two marks among them.
  const std::vector<std::pair<int, int>> points{{226, 568}, {405, 568}, {360, 430}, {300, 400}, {100, 800}};
  auto shoot = [&](const std::string& name) {
    renderer.Render();
    EXPECT_TRUE(renderer.SavePng((folder / (name + ".png")).string()));
    Shot shot{name, {}};
    for (auto [x, y] : points) shot.pixels.push_back(renderer.PixelAt(x, y + 100));
    return shot;
  };
  auto glows = [](const Engine::Color& c) { return c.g > 0.8f && c.r > 0.7f && c.b < 0.6f; };
  auto play = [&](const std::string& round) {
    std::vector<Shot> shots;
    Model().MoveFace(Faces::LightSwitch);
    shots.push_back(shoot(round + "_switch"));
    Tap(BACK);
    for (bool dark : {false, true}) {
      const std::string light = dark ? "_dark" : "_lit";
      if (dark) TapOn("LightSwitch", NMLightSwitch::lightSwitchRect);
      EXPECT_EQ(Face(), "Door");
      stage.RunFor(0.1);
      shots.push_back(shoot(round + "_door" + light));
      TapOn("Door", NMDoor::colorPanelRect);
      shots.push_back(shoot(round + "_chart" + light));
      EXPECT_EQ(glows(shots.back().pixels[0]), dark) << "the first dot under the chart's 0";
      EXPECT_FALSE(glows(shots.back().pixels[1])) << "its third dot stays open";
      Tap(BACK);
      TapOn("Door", NMDoor::doorPanelRect);
      shots.push_back(shoot(round + "_plaque" + light));
      EXPECT_EQ(glows(shots.back().pixels[1]), dark) << "the third dot under the plaque's 1";
      EXPECT_FALSE(glows(shots.back().pixels[0])) << "its first dot stays open";
      Tap(BACK);
      if (!dark) Model().MoveFace(Faces::LightSwitch);
    }
    TapOn("Door", NMDoor::switchRect);  // leave the light on
    return shots;
  };
  Continue(Fitted());
  Model().MoveFace(Faces::Door);
  const std::vector<Shot> before = play("before");
  Restart();
  EXPECT_FALSE(Shown("Door", NMDoor::dark)) << "a continued game starts lit";
  const std::vector<Shot> after = play("after");
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    for (std::size_t p = 0; p < points.size(); ++p) {
      SCOPED_TRACE(before[i].name + " point " + std::to_string(p));
      EXPECT_NEAR(before[i].pixels[p].r, after[i].pixels[p].r, 0.01f);
      EXPECT_NEAR(before[i].pixels[p].g, after[i].pixels[p].g, 0.01f);
      EXPECT_NEAR(before[i].pixels[p].b, after[i].pixels[p].b, 0.01f);
    }
  }
}

// The lock in the white room, reached as a player does: through the door, then its box. Each tile
// steps through five digits and wraps, so 9 taps read 4 as well as 4 taps do.
TEST_F(LightScene, TheFluorescenceLockOpensOnTheMarksCodeOnlyWithTheSwitchFitted) {
  const std::string lock = "Canvas/Stage/InputView/FluorescenceInput/";
  struct Case {
    const char* what;
    bool fitted;
    std::vector<int> taps;
    bool opens;
  } cases[] = {
      {"the marks' code, switch not fitted", false, FluorescenceInput::KEY, false},
      {"switch fitted, the buttons' order of the digits as found", true, {0, 1, 4, 3}, false},
      {"switch fitted, the second tile once round too far", true, {0, 9, 1, 8}, true},
      {"switch fitted, a tile wrapped back to 0", true, {0, 5, 1, 3}, false},
      {"switch fitted, the marks' code", true, FluorescenceInput::KEY, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Continue(c.fitted ? Fitted() : SWITCH_TAKEN);
    TapOn("Door", NMDoor::doorRect);
    stage.RunFor(0.6);
    ASSERT_EQ(Face(), "SubRoomWhite");
    TapOn("SubRoomWhite", NMSubRoomWhite::fluorescenceInputRect);
    stage.RunFor(0.3);
    for (int i = 0; i < FluorescenceInput::BUTTON_COUNT; ++i)
      for (int t = 0; t < c.taps[i]; ++t) Tap(lock + FluorescenceInput::BUTTON_PREFIX + std::to_string(i));
    EXPECT_FALSE(Model().GetFlag(Flags::FluorescenceInputUnlocked)) << "the tiles alone never open it";
    Tap(lock + "InputEnterButton");
    EXPECT_EQ(Model().GetFlag(Flags::FluorescenceInputUnlocked), c.opens);
    stage.RunFor(1.1);
    EXPECT_EQ(Shown("SubRoomWhite", NMSubRoomWhite::fluorescenceInputOpened), c.opens);
    EXPECT_EQ(Shown("SubRoomWhite", NMSubRoomWhite::fluorescenceInputDisplay), !c.opens);
    if (!c.opens) continue;
    // The blue paint is what the box held; with it the temperature paint has done its work.
    TapOn("SubRoomWhite", NMSubRoomWhite::bluePaint);
    EXPECT_TRUE(Model().GetFlag(Flags::GetItemBluePaint));
    EXPECT_EQ(Model().GetItemCount(Items::BluePaint), 1);
    EXPECT_EQ(Model().GetItemCount(Items::TemperaturePaint), 0);
    ExpectSaid("get.item.blue_paint");
  }
}

}  // namespace
