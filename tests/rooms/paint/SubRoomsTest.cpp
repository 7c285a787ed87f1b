// The sub-rooms behind the door at steps 10 to 18, played in the room scene through taps on the
// virtual clock from saved games: which room the open door shows and leads into for each coat and
// temperature, the tablet's way in, the pickups, the pictogram lock, and how each room looks again
// after the game is continued.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TempDir.h"
#include "karv/services/TextAssetManager.h"
#include "karv/settings/GameSettings.h"
#include "karv/settings/PrefsManager.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/gadgets/PaintFadeMaterial.h"
#include "tests/karv/testing/PastTheTitle.h"
#include "tests/rooms/paint/PaintRoom.h"

using Engine::Headless;

namespace {

using namespace Paint;

constexpr const char* ROOM = "Canvas/Stage/RoomView/";
constexpr const char* BACK = "Canvas/Stage/RoomButtons/BackButton";

struct Saved {
  std::vector<Flags> flags;
  std::vector<std::pair<Items, int>> items;
  int paint = DoorPaintState::NONE;
  int temperature = AirConditionerTemperature::MIDDLE;
};

struct SubRooms : ::testing::Test {
  PaintTest::GameAssets assets;
  Headless stage;
  Engine::LogCapture log;

  // A fresh store holding `saved`, continued as the title screen does.
  void Continue(const Saved& saved) {
    Engine::Preferences::DeleteAll();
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

  // Continues whatever the store holds, as after quitting and starting the game again.
  void Restart() {
    KarvTest::PassTheTitle();
    Karv::GameSettings::load = true;
    ASSERT_TRUE(stage.LoadScene("Main"));
    stage.RunFor(0.3);
    ASSERT_NE(PaintTest::LoadedModel(), nullptr);
  }

  static std::string NameOf(auto value) { return std::string(Karv::NameOf(value)); }
  static Karv::RoomModel& Model() { return *PaintTest::LoadedModel(); }
  static std::string Face() { return Model().currentFace.GetValue(); }

  void Tap(const std::string& path) { ASSERT_TRUE(stage.Tap(path)) << path << ": " << stage.Error(); }
  void TapIn(const std::string& face, const std::string& path) { Tap(std::string(ROOM) + face + "/" + path); }
  // Through the door into the room behind its coat, as the player walks in.
  void WalkIn() {
    TapIn("Door", NMDoor::doorRect);
    stage.RunFor(0.6);
  }
  static bool Shown(const std::string& face, const std::string& path) {
    Engine::SceneObject* object = Headless::Find(std::string(ROOM) + face + "/" + path);
    return object && object->ActiveInHierarchy();
  }
  bool Said(const std::string& key) const {
    const Karv::TextAssetManager* texts = Karv::TextAssetManager::Instance();
    if (texts && texts->FindMessage(key))
      return Model().currentMessage.GetValue() == Karv::TextAssetManager::GetMessage(key);
    return log.Contains("unknown message key: " + key);
  }
};

// The open door shows the room behind the coat of the moment, and the player walks into that room.
TEST_F(SubRooms, TheOpenDoorShowsAndLeadsIntoTheRoomOfItsCoatAndTemperature) {
  using T = AirConditionerTemperature;
  struct Case {
    int paint, temperature;
    std::vector<Flags> flags;
    const char* view;
    const char* face;
  } cases[] = {
      {DoorPaintState::TEMPERATURE, T::LOW, {Flags::DoorPaintedTemperature}, NMDoor::doorWhiteOpened, "SubRoomWhite"},
      {DoorPaintState::TEMPERATURE,
       T::MIDDLE,
       {Flags::DoorPaintedTemperature},
       NMDoor::doorLightBlueOpened,
       "SubRoomLightBlue"},
      {DoorPaintState::TEMPERATURE,
       T::HIGH,
       {Flags::DoorPaintedTemperature},
       NMDoor::doorOrangeOpened,
       "SubRoomOrange"},
      {DoorPaintState::BLUE,
       T::LOW,
       {Flags::DoorPaintedTemperature, Flags::DoorPaintedBlue},
       NMDoor::doorBlueOpened,
       "SubRoomBlue"},
      {DoorPaintState::YELLOW,
       T::HIGH,
       {Flags::DoorPaintedBlue, Flags::DoorPaintedYellow},
       NMDoor::doorYellowOpened,
       "SubRoomYellow"},
  };
  const char* views[] = {NMDoor::doorWhiteOpened,  NMDoor::doorRedOpened,  NMDoor::doorLightBlueOpened,
                         NMDoor::doorOrangeOpened, NMDoor::doorBlueOpened, NMDoor::doorYellowOpened,
                         NMDoor::doorGreenOpened,  NMDoor::doorExit};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    Continue({c.flags, {}, c.paint, c.temperature});
    TapIn("Door", NMDoor::doorRect);
    stage.RunFor(0.1);  // the door swings open
    for (const char* view : views) EXPECT_EQ(Shown("Door", view), std::string(view) == c.view) << view;
    stage.RunFor(0.5);
    EXPECT_EQ(Face(), c.face);
    Tap(BACK);
    EXPECT_EQ(Face(), "Door");
    EXPECT_FALSE(Shown("Door", NMDoor::doorOpened)) << "the door is closed again";
  }
}

// The tablet's lit screen leads to the tablet; once the tablet-pen lock is open the screen is dark
// and leads nowhere.
TEST_F(SubRooms, TheLightBlueRoomsTabletLeadsToTheTabletUntilItsLastLockIsOpen) {
  Continue({{Flags::DoorPaintedTemperature}, {}, DoorPaintState::TEMPERATURE});
  WalkIn();
  ASSERT_EQ(Face(), "SubRoomLightBlue");
  TapIn("SubRoomLightBlue", NMSubRoomLightBlue::tabletRect);
  EXPECT_EQ(Face(), "Tablet");
  Tap(BACK);
  EXPECT_EQ(Face(), "SubRoomLightBlue") << "the tablet's back leads to the room it stands in";

  Continue({{Flags::DoorPaintedTemperature, Flags::TabletPenInputUnlocked}, {}, DoorPaintState::TEMPERATURE});
  WalkIn();
  EXPECT_FALSE(Shown("SubRoomLightBlue", NMSubRoomLightBlue::tabletRect));
}

// The pen is taken once: it leaves the floor and the view through the door, and stays gone after
// Continue.
TEST_F(SubRooms, TheTabletPenIsTakenFromTheOrangeRoomOnce) {
  const Saved hot{{Flags::DoorPaintedTemperature}, {}, DoorPaintState::TEMPERATURE, AirConditionerTemperature::HIGH};
  Continue(hot);
  TapIn("Door", NMDoor::doorRect);
  stage.RunFor(0.1);
  EXPECT_TRUE(Shown("Door", NMDoor::tabletPen)) << "the pen is seen through the door";
  stage.RunFor(0.5);
  ASSERT_EQ(Face(), "SubRoomOrange");
  TapIn("SubRoomOrange", NMSubRoomOrange::tabletPen);
  EXPECT_TRUE(Model().GetFlag(Flags::GetItemTabletPen));
  EXPECT_EQ(Model().GetItemCount(Items::TabletPen), 1);
  EXPECT_TRUE(Said("get.item.tablet_pen"));
  EXPECT_FALSE(Shown("SubRoomOrange", NMSubRoomOrange::tabletPen));

  Restart();
  TapIn("Door", NMDoor::doorRect);
  stage.RunFor(0.1);
  EXPECT_FALSE(Shown("Door", NMDoor::tabletPen));
  stage.RunFor(0.5);
  EXPECT_FALSE(Shown("SubRoomOrange", NMSubRoomOrange::tabletPen));
  EXPECT_EQ(Model().GetItemCount(Items::TabletPen), 1);
}

// With the room light off the light-blue and orange rooms are dark too; with it on, not.
TEST_F(SubRooms, TheWarmRoomsAreDarkWhileTheRoomLightIsOff) {
  struct Case {
    int temperature;
    const char* face;
    const char* dark;
  } cases[] = {{AirConditionerTemperature::MIDDLE, "SubRoomLightBlue", NMSubRoomLightBlue::dark},
               {AirConditionerTemperature::HIGH, "SubRoomOrange", NMSubRoomOrange::dark}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    Continue(
        {{Flags::DoorPaintedTemperature, Flags::PutItemLightSwitch}, {}, DoorPaintState::TEMPERATURE, c.temperature});
    WalkIn();
    ASSERT_EQ(Face(), c.face);
    EXPECT_FALSE(Shown(c.face, c.dark));
    Tap(BACK);
    TapIn("Door", NMDoor::switchRect);  // the light goes off
    WalkIn();
    ASSERT_EQ(Face(), c.face);
    EXPECT_TRUE(Shown(c.face, c.dark));
  }
}

constexpr const char* PICTOGRAM = "Canvas/Stage/InputView/PictogramInput/";

// The blue room's lock box: its windows turn by taps, the enter button checks them against the
// wall chart (up, left, right, down), and the opened box gives the yellow paint.
struct PictogramLock : SubRooms {
  const Saved blueCoat{
      {Flags::DoorPaintedTemperature, Flags::DoorPaintedBlue}, {{Items::BluePaintHalf, 1}}, DoorPaintState::BLUE};

  // Turns each window a number of quarters from where it stands, then presses the enter button.
  void Enter(const std::vector<int>& turns) {
    for (std::size_t i = 0; i < turns.size(); ++i)
      for (int t = 0; t < turns[i]; ++t)
        Tap(std::string(PICTOGRAM) + "Buttons/PictogramInputButton" + std::to_string(i));
    Tap(std::string(PICTOGRAM) + "InputEnterButton");
  }
  void OpenLock() {
    Continue(blueCoat);
    WalkIn();
    ASSERT_EQ(Face(), "SubRoomBlue");
    TapIn("SubRoomBlue", NMSubRoomBlue::pictogramInputRect);
    ASSERT_EQ(Model().inputViewed.GetValue(), "PictogramInput");
  }
  static float Turn(int window) {
    return Headless::Find(std::string(PICTOGRAM) + "Buttons/PictogramInputButton" + std::to_string(window) +
                          "/Triangle")
        ->Rect()
        .LocalRotation();
  }
};

TEST_F(PictogramLock, EachPressTurnsAWindowsTriangleAQuarterAndTheFourthBringsItBack) {
  OpenLock();
  const std::string first = std::string(PICTOGRAM) + "Buttons/PictogramInputButton0";
  for (float expected : {90.0f, 180.0f, 270.0f, 0.0f}) {
    Tap(first);
    EXPECT_FLOAT_EQ(Turn(0), expected);
  }
  EXPECT_FLOAT_EQ(Turn(1), 0.0f) << "the other windows stay";
}

TEST_F(PictogramLock, WrongTurnsLeaveTheBoxShutAndTheChartsTurnsOpenIt) {
  OpenLock();
  struct Case {
    const char* what;
    std::vector<int> turns;  // from the windows' last position
  } wrong[] = {{"all up", {0, 0, 0, 0}},
               {"the last two swapped", {0, 1, 2, 3}},
               {"the chart read right to left", {2, 2, 3, 1}}};  // down, right, left, up
  for (const Case& c : wrong) {
    SCOPED_TRACE(c.what);
    Enter(c.turns);
    stage.RunFor(0.2);
    EXPECT_FALSE(Model().GetFlag(Flags::PictogramInputUnlocked));
  }
  // From down, right, left, up to up, left, right, down.
  Enter({2, 2, 2, 2});
  EXPECT_TRUE(Model().GetFlag(Flags::PictogramInputUnlocked));
  stage.RunFor(1.2);  // the view closes, then the box opens
  EXPECT_TRUE(Model().inputViewed.GetValue().empty());
  EXPECT_TRUE(Shown("SubRoomBlue", NMSubRoomBlue::pictogramInputOpened));
  EXPECT_FALSE(Shown("SubRoomBlue", NMSubRoomBlue::pictogramInputDisplay));

  TapIn("SubRoomBlue", NMSubRoomBlue::yellowPaint);
  EXPECT_TRUE(Model().GetFlag(Flags::GetItemYellowPaint));
  EXPECT_EQ(Model().GetItemCount(Items::YellowPaint), 1);
  EXPECT_EQ(Model().GetItemCount(Items::BluePaintHalf), 1) << "the blue half pot stays for the green";
  EXPECT_TRUE(Said("get.item.yellow_paint"));
  EXPECT_FALSE(Shown("SubRoomBlue", NMSubRoomBlue::yellowPaint));

  // Continued, the box stands open and empty, and the door's view no longer shows the lock's front.
  Restart();
  TapIn("Door", NMDoor::doorRect);
  stage.RunFor(0.1);
  EXPECT_TRUE(Shown("Door", NMDoor::doorBlueOpened));
  EXPECT_FALSE(Shown("Door", NMDoor::pictogramInputDisplay));
  stage.RunFor(0.5);
  EXPECT_TRUE(Shown("SubRoomBlue", NMSubRoomBlue::pictogramInputOpened));
  EXPECT_FALSE(Shown("SubRoomBlue", NMSubRoomBlue::yellowPaint));
}

TEST_F(SubRooms, TheCrayonBoxIsTakenFromTheYellowRoomEmpty) {
  Continue({{Flags::DoorPaintedBlue, Flags::GetItemYellowPaint, Flags::DoorPaintedYellow},
            {{Items::BluePaintHalf, 1}, {Items::YellowPaintHalf, 1}},
            DoorPaintState::YELLOW});
  TapIn("Door", NMDoor::doorRect);
  stage.RunFor(0.1);
  EXPECT_TRUE(Shown("Door", NMDoor::crayonBox)) << "the box is seen through the door";
  stage.RunFor(0.5);
  ASSERT_EQ(Face(), "SubRoomYellow");
  TapIn("SubRoomYellow", NMSubRoomYellow::crayonBox);
  EXPECT_TRUE(Model().GetFlag(Flags::GetItemCrayonBox));
  EXPECT_EQ(Model().GetItemCount(Items::CrayonBox), 1);
  EXPECT_TRUE(Said("get.item.crayon_box"));
  EXPECT_FALSE(Shown("SubRoomYellow", NMSubRoomYellow::crayonBox));
  Tap(BACK);
  TapIn("Door", NMDoor::doorRect);
  stage.RunFor(0.1);
  EXPECT_FALSE(Shown("Door", NMDoor::crayonBox));
}

// Each sub-room, left by its step and entered again, looks the same after the game is continued:
// the room's looks come from the saved flags alone. The pictures are saved as PNG (kept for a person
// to look at with KEEP_TEST_FILES set).
TEST_F(SubRooms, EachRoomLooksTheSameAfterContinue) {
  struct Case {
    const char* face;
    Saved before;
    std::vector<std::string> taps;  // the step, in the room
  } cases[] = {
      {"SubRoomLightBlue", {{Flags::DoorPaintedTemperature}, {}, DoorPaintState::TEMPERATURE}, {}},
      {"SubRoomOrange",
       {{Flags::DoorPaintedTemperature}, {}, DoorPaintState::TEMPERATURE, AirConditionerTemperature::HIGH},
       {NMSubRoomOrange::tabletPen}},
      {"SubRoomBlue",
       {{Flags::DoorPaintedBlue, Flags::PictogramInputUnlocked}, {{Items::BluePaintHalf, 1}}, DoorPaintState::BLUE},
       {NMSubRoomBlue::yellowPaint}},
      {"SubRoomYellow",
       {{Flags::DoorPaintedYellow}, {{Items::YellowPaintHalf, 1}}, DoorPaintState::YELLOW},
       {NMSubRoomYellow::crayonBox}},
  };
  Engine::Renderer renderer;
  RegisterPaintFadeMaterial(renderer.Materials());
  Engine::TempDir folder("karv-subrooms");
  auto picture = [&](const std::string& name) {
    renderer.Render();
    EXPECT_TRUE(renderer.SavePng((folder / (name + ".png")).string()));
    // The caption of the step closes after seconds of real time, which the virtual clock does not
    // pass: its band (stage rows 855 to 1000) is left out; what lies under it is the business of the
    // pickup tests above.
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < renderer.Height(); ++y) {
      if (y >= 855 && y <= 1000) continue;
      const std::uint8_t* row = renderer.Pixels() + static_cast<std::ptrdiff_t>(renderer.Stride()) * y;
      rows.insert(rows.end(), row, row + renderer.Stride());
    }
    return rows;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    Continue(c.before);
    WalkIn();
    ASSERT_EQ(Face(), c.face);
    for (const std::string& tap : c.taps) TapIn(c.face, tap);
    Tap(BACK);
    WalkIn();
    const auto played = picture(std::string(c.face) + "_played");
    Restart();
    WalkIn();
    ASSERT_EQ(Face(), c.face);
    EXPECT_TRUE(played == picture(std::string(c.face) + "_continued"));
  }
}

}  // namespace
