// The door and the white sub-room, played in the room scene through taps on the virtual clock: the
// door opening onto the sub-room behind its coat, each coat of paint and the paints that do not fit,
// the light and its darkness, the pictogram, the escape, and how a continued game shows the door.
// Saved games are written into the preferences store and continued, as the title screen does.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "rooms/paint/gadgets/PaintFadeMaterial.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "karv/scenes/MainController.h"
#include "karv/check/ContentCheck.h"
#include "karv/state/RoomModel.h"
#include "karv/services/SceneController.h"
#include "karv/room/RoomView.h"
#include "karv/settings/GameSettings.h"
#include "karv/settings/PrefsManager.h"
#include "karv/services/TextAssetManager.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "tests/karv/testing/PastTheTitle.h"
#include "tests/rooms/paint/PaintRoom.h"

using Engine::Headless;

namespace {

using namespace Paint;

constexpr const char* ROOM = "Canvas/Stage/RoomView/";
constexpr const char* BAR = "Canvas/Stage/InventoryBar/ItemBox/";

// A saved game: the flags set, the items held and the two custom states.
struct Saved {
  std::vector<Flags> flags;
  std::vector<std::pair<Items, int>> items;
  int paint = DoorPaintState::NONE;
  int temperature = AirConditionerTemperature::MIDDLE;
};

struct DoorScene : ::testing::Test {
  PaintTest::GameAssets assets;
  Headless stage;
  Engine::LogCapture log;

  void TearDown() override { Karv::MainController::SetCompletionSender(nullptr); }

  // A new game, with the how-to-play overlay of a device's first visit.
  void StartNew() { Load(false); }

  // Continues `saved` (the resumable game is marked by First, the overlay was seen before).
  void Continue(const Saved& saved) {
    Engine::Preferences::SetInt(NameOf(Flags::First), 1);
    Engine::Preferences::SetInt(Karv::PrefsManager::TUTORIAL_SHOWN_KEY, 1);
    for (Flags flag : saved.flags) Engine::Preferences::SetInt(NameOf(flag), 1);
    for (const auto& [item, count] : saved.items)
      Engine::Preferences::SetInt(NameOf(item) + Karv::RoomModel::NUMBER_SUFFIX, count);
    Engine::Preferences::SetInt(NameOf(CustomFlags::DoorPaintState) + Karv::RoomModel::CUSTOM_SUFFIX, saved.paint);
    Engine::Preferences::SetInt(NameOf(CustomFlags::AirConditionerTemperature) + Karv::RoomModel::CUSTOM_SUFFIX,
                                saved.temperature);
    Load(true);
  }

  void Load(bool load) {
    KarvTest::PassTheTitle();  // again after a test empties the store
    Karv::GameSettings::load = load;
    ASSERT_TRUE(stage.LoadScene("Main"));
    stage.RunFor(0.3);  // the curtain lifts
    ASSERT_NE(PaintTest::LoadedModel(), nullptr);
  }

  static std::string NameOf(auto value) { return std::string(Karv::NameOf(value)); }
  static Karv::RoomModel& Model() { return *PaintTest::LoadedModel(); }
  static std::string Face() { return Model().currentFace.GetValue(); }

  void Tap(const std::string& path) { ASSERT_TRUE(stage.Tap(path)) << path << ": " << stage.Error(); }
  void TapDoor(const std::string& path = NMDoor::doorRect) { Tap(std::string(ROOM) + "Door/" + path); }
  void TapWhite(const std::string& path) { Tap(std::string(ROOM) + "SubRoomWhite/" + path); }
  // Selects the item by its icon in the inventory bar.
  void Select(Items item) {
    const auto& data = Model().roomConfiguration.itemData.at(static_cast<std::size_t>(item));
    Tap(std::string(BAR) + "ItemSlot" + std::to_string(data.slot) + "/" + NameOf(item) + "/Button");
    ASSERT_TRUE(Model().IsItemSelected(item));
  }

  static bool Shown(const std::string& pathFromDoor, const char* face = "Door") {
    Engine::SceneObject* object = Headless::Find(std::string(ROOM) + face + "/" + pathFromDoor);
    return object && object->ActiveInHierarchy();
  }
  static bool Frozen() { return Karv::SceneController::IsFreezing(); }
  static bool ButtonShown(const char* name) {
    Engine::SceneObject* button = Headless::Find(std::string("Canvas/Stage/RoomButtons/") + name);
    return button && button->ActiveInHierarchy();
  }

  // The caption was made from `key`: its text when the message asset has the key, else the lookup's
  // complaint naming it.
  void ExpectSaid(const std::string& key) {
    const Karv::TextAssetManager* texts = Karv::TextAssetManager::Instance();
    if (texts && texts->FindMessage(key)) {
      EXPECT_EQ(Model().currentMessage.GetValue(), Karv::TextAssetManager::GetMessage(key)) << key;
    } else {
      EXPECT_TRUE(log.Contains("unknown message key: " + key)) << key << "\n" << log.Dump();
    }
  }
  bool Said(const std::string& key) const {
    const Karv::TextAssetManager* texts = Karv::TextAssetManager::Instance();
    if (texts && texts->FindMessage(key))
      return Model().currentMessage.GetValue() == Karv::TextAssetManager::GetMessage(key);
    return log.Contains("unknown message key: " + key);
  }

  static int Played(const std::string& clip) {
    const auto& played = Engine::Audio::Played();
    return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const auto& r) { return r.clip == clip; }));
  }

  static float Fade(const char* layer) {
    auto* image = Headless::Find(std::string(ROOM) + "Door/" + layer)->GetComponent<Engine::Image>();
    return image->GetMaterialFloat("_FadePosition");
  }
};

TEST_F(DoorScene, ANewGameGreetsOnceTheDoorOpensOntoTheWhiteRoomAndThePaletteIsTaken) {
  StartNew();
  ASSERT_TRUE(Headless::Find("Canvas/Stage/Tutorial")->ActiveInHierarchy());
  EXPECT_FALSE(Model().GetFlag(Flags::First));
  Tap("Canvas/Stage/Tutorial/Close");
  stage.RunFor(0.3);
  EXPECT_TRUE(Model().GetFlag(Flags::First));
  ExpectSaid("first");

  TapDoor();
  EXPECT_TRUE(Shown(NMDoor::doorWhiteOpened));
  EXPECT_TRUE(Shown(NMDoor::palette)) << "the palette lies there, seen through the door";
  EXPECT_FALSE(Shown(NMDoor::doorRedOpened));
  EXPECT_EQ(Played("EntranceDoor"), 1);
  EXPECT_TRUE(Frozen());
  stage.RunFor(0.45);
  EXPECT_EQ(Face(), "Door");
  stage.RunFor(0.1);
  EXPECT_EQ(Face(), "SubRoomWhite");
  EXPECT_FALSE(Frozen());
  EXPECT_FALSE(Shown(NMSubRoomWhite::dark, "SubRoomWhite"));

  TapWhite(NMSubRoomWhite::palette);
  EXPECT_EQ(Model().GetItemCount(Items::Palette), 1);
  EXPECT_TRUE(Model().GetFlag(Flags::GetItemPalette));
  ExpectSaid("get.item.palette");
  EXPECT_FALSE(Shown(NMSubRoomWhite::palette, "SubRoomWhite"));
  TapWhite(NMSubRoomWhite::hintRect);
  ExpectSaid("sub_room_white.hint");

  Tap("Canvas/Stage/RoomButtons/BackButton");
  EXPECT_EQ(Face(), "Door");
  EXPECT_FALSE(Shown(NMDoor::doorOpened)) << "the door is closed again";
  EXPECT_TRUE(ButtonShown("LeftButton"));
  EXPECT_TRUE(ButtonShown("RightButton"));
  TapDoor();
  EXPECT_FALSE(Shown(NMDoor::palette)) << "taken in the sub-room, gone from the view through the door";
  stage.RunFor(0.6);

  // The greeting belongs to the first start only.
  log.Clear();
  Karv::GameSettings::load = true;
  ASSERT_TRUE(stage.LoadScene("Main"));
  stage.RunFor(0.3);
  EXPECT_FALSE(Said("first"));
  EXPECT_EQ(Model().GetItemCount(Items::Palette), 1);
}

TEST_F(DoorScene, TheRedPaintGivesTheDoorItsCoatAndTheDoorThenLeadsIntoTheRedRoom) {
  Continue({{Flags::GetItemPalette, Flags::BucketInputUnlocked, Flags::GetItemRedPaint}, {{Items::RedPaint, 1}}});
  Select(Items::RedPaint);
  TapDoor();
  EXPECT_TRUE(Model().GetFlag(Flags::DoorPaintedRed));
  EXPECT_EQ(Model().GetCustom(CustomFlags::DoorPaintState), DoorPaintState::RED);
  EXPECT_EQ(Model().GetItemCount(Items::RedPaint), 0);
  EXPECT_FALSE(Model().IsItemSelected(Items::RedPaint)) << "none left to hold";
  EXPECT_EQ(Engine::Preferences::GetInt("DoorPaintState_custom"), DoorPaintState::RED) << "saved at once";
  EXPECT_EQ(Played("PaintDoor"), 1);
  EXPECT_TRUE(Frozen()) << "no tap while the coat goes on";
  stage.RunFor(0.25);
  EXPECT_GT(Fade(NMDoor::paintRed), 0.1f);
  EXPECT_LT(Fade(NMDoor::paintRed), 0.9f);
  stage.RunFor(0.3);
  EXPECT_FALSE(Frozen());
  EXPECT_EQ(Fade(NMDoor::paintRed), 1.0f);
  ExpectSaid("door.paint");
  EXPECT_FALSE(Shown(NMDoor::doorOpened));

  // Opened now, the door shows the red room and leads into it, saying that the room changed.
  log.Clear();
  TapDoor();
  EXPECT_TRUE(Shown(NMDoor::doorRedOpened));
  EXPECT_FALSE(Shown(NMDoor::doorWhiteOpened));
  EXPECT_TRUE(Shown(NMDoor::gradationInputDisplay));
  stage.RunFor(0.55);
  EXPECT_EQ(Face(), "SubRoomRed");
  ExpectSaid("subroom.painted");
}

// The door rules with a paint selected that the door does not take (or takes otherwise than it looks).
TEST_F(DoorScene, APaintThatDoesNotFitTheCoatOpensTheDoorInstead) {
  struct Case {
    const char* what;
    Saved saved;
    Items selected;
    const char* face;  // where the tap leads; "" when it paints
    int paintAfter;
  } cases[] = {
      {"red a second time",
       {{Flags::DoorPaintedRed, Flags::DoorPaintedYellow}, {{Items::RedPaint, 1}}, DoorPaintState::YELLOW},
       Items::RedPaint,
       "SubRoomYellow",
       DoorPaintState::YELLOW},
      {"green over green",
       {{Flags::DoorPaintedGreen}, {{Items::GreenPaint, 1}}, DoorPaintState::GREEN},
       Items::GreenPaint,
       "SubRoomGreen",
       DoorPaintState::GREEN},
      {"the temperature paint once only",
       {{Flags::DoorPaintedTemperature, Flags::DoorPaintedRed}, {{Items::TemperaturePaint, 1}}, DoorPaintState::RED},
       Items::TemperaturePaint,
       "SubRoomRed",
       DoorPaintState::RED},
      {"yellow half over green",
       {{Flags::DoorPaintedYellow, Flags::DoorPaintedGreen}, {{Items::YellowPaintHalf, 1}}, DoorPaintState::GREEN},
       Items::YellowPaintHalf,
       "",
       DoorPaintState::YELLOW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Engine::Preferences::DeleteAll();
    Continue(c.saved);
    Select(c.selected);
    const int before = Model().GetItemCount(c.selected);
    TapDoor();
    stage.RunFor(0.6);
    EXPECT_EQ(Model().GetCustom(CustomFlags::DoorPaintState), c.paintAfter);
    EXPECT_EQ(Model().GetItemCount(c.selected), before) << "a half pot or a refused paint is not used up";
    EXPECT_EQ(Face(), *c.face ? c.face : "Door");
  }
}

TEST_F(DoorScene, FullPotsOfBlueYellowAndGreenBecomeHalfPotsOnTheirFirstCoat) {
  Continue({{Flags::GetItemBluePaint}, {{Items::BluePaint, 1}}});
  Select(Items::BluePaint);
  TapDoor();
  EXPECT_EQ(Model().GetItemCount(Items::BluePaint), 0);
  EXPECT_EQ(Model().GetItemCount(Items::BluePaintHalf), 1);
  EXPECT_EQ(Played("Get"), 0) << "the exchange is silent";
  stage.RunFor(0.6);
  EXPECT_EQ(Model().GetCustom(CustomFlags::DoorPaintState), DoorPaintState::BLUE);
  EXPECT_EQ(Fade(NMDoor::paintBlue), 1.0f);
  EXPECT_FALSE(Shown(NMDoor::switchRect)) << "after the blue coat the switch is out of reach";
}

TEST_F(DoorScene, TheLightSwitchDarkensTheRoomAndTheBluePaintWaitsForTheLight) {
  // The switch is fitted; the fluorescence lock was opened in the dark, before the blue paint was taken.
  Continue({{Flags::PutItemLightSwitch, Flags::FluorescenceInputUnlocked, Flags::DoorPaintedTemperature},
            {{Items::TemperaturePaint, 1}},
            DoorPaintState::TEMPERATURE,
            AirConditionerTemperature::LOW});
  EXPECT_TRUE(Shown(NMDoor::lightSwitch));
  TapDoor(NMDoor::switchRect);
  EXPECT_TRUE(Shown(NMDoor::dark));
  EXPECT_TRUE(Shown(NMDoor::fluorescenceHint1));
  EXPECT_TRUE(Shown(NMDoor::fluorescenceHint3));
  EXPECT_FALSE(ButtonShown("LeftButton")) << "no turning away from the door in the dark";
  EXPECT_FALSE(ButtonShown("RightButton"));
  EXPECT_EQ(Played("Switch"), 1);
  // The hint is written on the dark, not said in the caption.
  EXPECT_FALSE(Karv::TextAssetManager::GetMessage("door.light_hint").empty());
  EXPECT_EQ(Headless::Find(std::string(ROOM) + "Door/" + NMDoor::lightHint)->GetComponent<Engine::Text>()->GetText(),
            Karv::TextAssetManager::GetMessage("door.light_hint"));
  // The dark wall beside the door: the tap falls on the overlay, not on the door or the switch.
  ASSERT_TRUE(stage.TapAt({150, 700})) << stage.Error();
  EXPECT_EQ(stage.Taken().rfind(std::string(ROOM) + "Door/" + NMDoor::dark, 0), 0u) << stage.Taken();
  ExpectSaid("door.light_off");

  // Cold temperature coat: the door opens onto the white room, whose marks glow through the doorway.
  TapDoor();
  EXPECT_TRUE(Shown(NMDoor::doorWhiteOpened));
  EXPECT_TRUE(Shown(NMDoor::darkDoorOpened));
  EXPECT_FALSE(Shown(NMDoor::fluorescenceHint3));
  stage.RunFor(0.6);
  ASSERT_EQ(Face(), "SubRoomWhite");
  EXPECT_TRUE(Shown(NMSubRoomWhite::dark, "SubRoomWhite"));
  EXPECT_TRUE(Shown(NMSubRoomWhite::fluorescenceHint2, "SubRoomWhite"));
  TapWhite(NMSubRoomWhite::hintRect);
  ExpectSaid("fluorescent_hint");

  // The lock is open: the box stands open as its lock left it, and the blue paint takes the
  // temperature paint away.
  EXPECT_FALSE(Shown(NMSubRoomWhite::fluorescenceInputDisplay, "SubRoomWhite"));
  EXPECT_FALSE(Shown(NMSubRoomWhite::fluorescenceInputRect, "SubRoomWhite"));
  EXPECT_TRUE(Shown(NMSubRoomWhite::fluorescenceInputOpened, "SubRoomWhite"));
  EXPECT_EQ(Played("OpenBox"), 0) << "drawn open, not opened again";
  TapWhite(NMSubRoomWhite::bluePaint);
  EXPECT_EQ(Model().GetItemCount(Items::BluePaint), 1);
  EXPECT_EQ(Model().GetItemCount(Items::TemperaturePaint), 0);
  Tap("Canvas/Stage/RoomButtons/BackButton");
  EXPECT_TRUE(Shown(NMDoor::dark)) << "the light is still off";
  EXPECT_FALSE(ButtonShown("LeftButton"));

  // In the dark the blue coat is refused, and nothing changes.
  log.Clear();
  Select(Items::BluePaint);
  TapDoor();
  ExpectSaid("door.light_off");
  EXPECT_FALSE(Model().GetFlag(Flags::DoorPaintedBlue));
  EXPECT_EQ(Model().GetCustom(CustomFlags::DoorPaintState), DoorPaintState::TEMPERATURE);
  EXPECT_EQ(Model().GetItemCount(Items::BluePaint), 1);
  EXPECT_FALSE(Shown(NMDoor::doorOpened));

  // The light can still be turned on, but no longer off.
  TapDoor(NMDoor::switchRect);
  EXPECT_FALSE(Shown(NMDoor::dark));
  EXPECT_TRUE(ButtonShown("LeftButton"));
  TapDoor(NMDoor::switchRect);
  EXPECT_FALSE(Shown(NMDoor::dark));
  EXPECT_EQ(Played("Switch"), 2);
}

TEST_F(DoorScene, TheTemperatureCoatFollowsTheAirConditionerWhenTheDoorIsNextShown) {
  Continue({{Flags::GetItemTemperaturePaint}, {{Items::TemperaturePaint, 1}}});
  Select(Items::TemperaturePaint);
  TapDoor();
  stage.RunFor(0.6);
  EXPECT_EQ(Model().GetCustom(CustomFlags::DoorPaintState), DoorPaintState::TEMPERATURE);
  EXPECT_EQ(Model().GetItemCount(Items::TemperaturePaint), 1) << "used up only when the blue paint is found";
  EXPECT_EQ(Fade(NMDoor::paintLightBlue), 1.0f);

  struct Case {
    int temperature;
    const char* layer;  // the coat seen, nullptr for none
    const char* face;
  } cases[] = {{AirConditionerTemperature::HIGH, NMDoor::paintOrange, "SubRoomOrange"},
               {AirConditionerTemperature::LOW, nullptr, "SubRoomWhite"},
               {AirConditionerTemperature::MIDDLE, NMDoor::paintLightBlue, "SubRoomLightBlue"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.temperature);
    const float shownBefore = Fade(NMDoor::paintOrange);
    Model().SetCustom(CustomFlags::AirConditionerTemperature, c.temperature);  // what the remote does
    EXPECT_EQ(Fade(NMDoor::paintOrange), shownBefore) << "the door changes colour when it is next shown";
    // The door leads by the temperature of the moment, and shows its colour when seen again.
    TapDoor();
    stage.RunFor(0.6);
    EXPECT_EQ(Face(), c.face);
    Tap("Canvas/Stage/RoomButtons/BackButton");
    for (const char* layer : {NMDoor::paintLightBlue, NMDoor::paintOrange})
      EXPECT_EQ(Fade(layer), c.layer && std::string(c.layer) == layer ? 1.0f : 0.0f) << layer;
  }
}

TEST_F(DoorScene, WithoutAFittedSwitchTheSwitchPlaceAndThePanelsAreCloseUps) {
  Continue({});
  struct Case {
    const char* region;
    const char* face;
  } cases[] = {{NMDoor::switchRect, "LightSwitch"},
               {NMDoor::colorPanelRect, "ColorPanel"},
               {NMDoor::doorPanelRect, "DoorPanel"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.region);
    TapDoor(c.region);
    EXPECT_EQ(Face(), c.face);
    Model().MoveFace(Faces::Door);
  }
}

// The sign held against the door is part of the saved game: a restart finds it on the door, out of
// the inventory, and the spray still takes it.
TEST_F(DoorScene, ThePictogramHeldAgainstTheDoorIsStillThereAfterARestart) {
  Continue({{Flags::DoorPaintedGreen, Flags::GetItemWhiteSpray, Flags::GetItemPictogramStencil},
            {{Items::WhiteSpray, 1}, {Items::PictogramStencil, 1}},
            DoorPaintState::GREEN});
  Select(Items::PictogramStencil);
  TapDoor();
  ASSERT_TRUE(Shown(NMDoor::pictogramStencil));
  EXPECT_EQ(Model().GetItemCount(Items::PictogramStencil), 0) << "it hangs on the door now";
  stage.RunFor(1.0);

  Load(true);  // the player quits and continues
  EXPECT_TRUE(Shown(NMDoor::pictogramStencil));
  const Engine::SceneObject* icon = Headless::Find(std::string(BAR) + "ItemSlot2/PictogramStencil/Button");
  EXPECT_FALSE(icon && icon->ActiveInHierarchy()) << "the sign is no longer in the inventory";
  TapDoor();  // still held there: the door does not open
  EXPECT_FALSE(Shown(NMDoor::doorOpened));

  Select(Items::WhiteSpray);
  TapDoor(NMDoor::pictogramStencil);
  stage.RunFor(1.5);
  EXPECT_TRUE(Model().GetFlag(Flags::DoorPaintedPictogram));
  EXPECT_TRUE(Shown(NMDoor::pictogramSprayMasked));
  EXPECT_FALSE(Shown(NMDoor::pictogramStencil));
  EXPECT_EQ(Model().GetItemCount(Items::PictogramStencil), 0);
}

TEST_F(DoorScene, ThePictogramIsHeldAgainstTheDoorSprayedAndTheNextTapWalksOut) {
  Continue({{Flags::DoorPaintedGreen, Flags::GetItemWhiteSpray, Flags::GetItemPictogramStencil},
            {{Items::WhiteSpray, 1}, {Items::PictogramStencil, 1}},
            DoorPaintState::GREEN});
  std::vector<double> escapes;
  Karv::MainController::SetCompletionSender([&] { escapes.push_back(Engine::Time::GameTime()); });

  Select(Items::PictogramStencil);
  TapDoor();
  EXPECT_TRUE(Shown(NMDoor::pictogramStencil));
  ExpectSaid("door.wall_pictogram");
  EXPECT_EQ(Played("PutHeavy"), 1);
  TapDoor();  // held there: the door neither opens nor takes it twice
  EXPECT_FALSE(Shown(NMDoor::doorOpened));
  EXPECT_EQ(Played("PutHeavy"), 1);

  Select(Items::WhiteSpray);
  TapDoor(NMDoor::pictogramStencil);
  EXPECT_TRUE(Model().GetFlag(Flags::DoorPaintedPictogram));
  EXPECT_EQ(Model().GetItemCount(Items::WhiteSpray), 0);
  EXPECT_EQ(Model().GetItemCount(Items::PictogramStencil), 0);
  EXPECT_FALSE(Shown(NMDoor::pictogramSprayMasked)) << "the pictogram shows once the spray has settled";
  EXPECT_EQ(Played("Spray"), 1);
  EXPECT_TRUE(Frozen());
  stage.RunFor(1.2);
  EXPECT_FALSE(Shown(NMDoor::pictogramSprayMasked));
  stage.RunFor(0.1);
  EXPECT_TRUE(Shown(NMDoor::pictogramSprayMasked));
  EXPECT_FALSE(Shown(NMDoor::pictogramStencil));
  EXPECT_EQ(Fade(NMDoor::pictogramSpray), 0.0f);
  ExpectSaid("door.pictogram_painted");
  EXPECT_FALSE(Frozen());

  // Whatever is selected, the door now opens to the outside and the room ends 1.5 s after the tap.
  Model().GetItem(Items::Screwdriver, Flags::GetItemScrewdriver, "", true);
  Select(Items::Screwdriver);
  const double tapped = Engine::Time::GameTime();
  TapDoor();
  EXPECT_TRUE(Model().GetFlag(Flags::DoorOpened));
  EXPECT_TRUE(Shown(NMDoor::doorExit));
  EXPECT_FALSE(Shown(NMDoor::doorGreenOpened));
  EXPECT_TRUE(Frozen());
  stage.RunFor(0.6);
  ExpectSaid("door.opened");
  EXPECT_TRUE(escapes.empty());
  stage.RunFor(1.0);
  ASSERT_EQ(escapes.size(), 1u);
  EXPECT_NEAR(escapes[0] - tapped, 1.5, 0.05);
  EXPECT_EQ(Engine::Preferences::GetInt(NameOf(Flags::DoorOpened)), 0) << "the finished room is erased";
  EXPECT_EQ(Engine::Preferences::GetInt(NameOf(Flags::DoorPaintedPictogram)), 0);
  EXPECT_EQ(Engine::Preferences::GetInt(Karv::PrefsManager::COMPLETED_KEY), 1);
  EXPECT_TRUE(Frozen());
  stage.RunFor(1.5);
  EXPECT_EQ(Engine::SceneManager::ActiveSceneName(), "End");
}

// The door as a continued game shows it, one picture per coat, saved as PNG (kept for a person to
// look at with KEEP_TEST_FILES set); the pixel in the middle of the upper panel tells the coat.
TEST_F(DoorScene, AContinuedGameShowsTheDoorInItsCoat) {
  struct Case {
    const char* name;
    int paint, temperature;
    std::vector<Flags> flags;
    Engine::Color panel;  // on the door, or through it when it stands open
    bool open = false;
  } cases[] = {
      {"unpainted", DoorPaintState::NONE, AirConditionerTemperature::MIDDLE, {}, {0.98f, 0.97f, 0.95f}},
      {"red", DoorPaintState::RED, AirConditionerTemperature::MIDDLE, {Flags::DoorPaintedRed}, {0.85f, 0.27f, 0.23f}},
      {"temperature_low",
       DoorPaintState::TEMPERATURE,
       AirConditionerTemperature::LOW,
       {Flags::DoorPaintedTemperature},
       {0.98f, 0.97f, 0.95f}},
      {"temperature_middle",
       DoorPaintState::TEMPERATURE,
       AirConditionerTemperature::MIDDLE,
       {Flags::DoorPaintedTemperature},
       {0.49f, 0.77f, 0.90f}},
      {"temperature_high",
       DoorPaintState::TEMPERATURE,
       AirConditionerTemperature::HIGH,
       {Flags::DoorPaintedTemperature},
       {0.95f, 0.60f, 0.22f}},
      {"blue",
       DoorPaintState::BLUE,
       AirConditionerTemperature::MIDDLE,
       {Flags::DoorPaintedBlue},
       {0.18f, 0.44f, 0.82f}},
      {"yellow",
       DoorPaintState::YELLOW,
       AirConditionerTemperature::MIDDLE,
       {Flags::DoorPaintedYellow},
       {0.95f, 0.81f, 0.23f}},
      {"green",
       DoorPaintState::GREEN,
       AirConditionerTemperature::MIDDLE,
       {Flags::DoorPaintedGreen},
       {0.30f, 0.69f, 0.39f}},
      {"pictogram",
       DoorPaintState::GREEN,
       AirConditionerTemperature::MIDDLE,
       {Flags::DoorPaintedGreen, Flags::DoorPaintedPictogram},
       {0.95f, 0.96f, 0.95f}},
  };
  Engine::Renderer renderer;
  RegisterPaintFadeMaterial(renderer.Materials());
  Engine::TempDir folder("karv-door");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Preferences::DeleteAll();
    Continue({c.flags, {}, c.paint, c.temperature});
    renderer.Render();
    ASSERT_TRUE(renderer.SavePng((folder / (std::string(c.name) + ".png")).string()));
    // Upper panel of the door: face (350, 300), below the 100-unit top bar.
    const Engine::Color at = renderer.PixelAt(350, 400);
    EXPECT_NEAR(at.r, c.panel.r, 0.05f);
    EXPECT_NEAR(at.g, c.panel.g, 0.05f);
    EXPECT_NEAR(at.b, c.panel.b, 0.05f);
    TapDoor();
    stage.RunFor(0.1);
    renderer.Render();
    ASSERT_TRUE(renderer.SavePng((folder / (std::string(c.name) + "_open.png")).string()));
    stage.RunFor(2);
  }
}

// In the dark the marks glow where the lock's clue is: on the colour chart by the door (first digit),
// through the open door and in the white room itself. Saved as PNG too.
TEST_F(DoorScene, InTheDarkTheFluorescentMarksGlow) {
  Continue({{Flags::PutItemLightSwitch, Flags::DoorPaintedTemperature},
            {},
            DoorPaintState::TEMPERATURE,
            AirConditionerTemperature::LOW});
  Engine::Renderer renderer;
  RegisterPaintFadeMaterial(renderer.Materials());
  Engine::TempDir folder("karv-door");
  auto shot = [&](const std::string& name) {
    renderer.Render();
    EXPECT_TRUE(renderer.SavePng((folder / (name + ".png")).string()));
  };
  auto glows = [&](int x, int y) {
    const Engine::Color c = renderer.PixelAt(x, y + 100);
    return c.g > 0.8f && c.r > 0.7f && c.b < 0.6f;
  };
  auto navy = [&](int x, int y) {
    const Engine::Color c = renderer.PixelAt(x, y + 100);
    return c.r < 0.25f && c.g < 0.25f && c.b < 0.35f;
  };
  shot("white_room_lit_before");
  TapDoor(NMDoor::switchRect);
  shot("dark");
  EXPECT_TRUE(glows(31, 324)) << "the first of the four dots under the chart's mark";
  EXPECT_TRUE(glows(650 + 14, 324)) << "the third dot under the plaque's mark";
  EXPECT_TRUE(navy(360, 640)) << "the door is dark";
  TapDoor();
  shot("dark_open");
  stage.RunFor(0.6);
  ASSERT_EQ(Face(), "SubRoomWhite");
  shot("white_room_dark");
  // The marks are drawn 1.3 times the size of those by the door, below the picture and above the box.
  EXPECT_TRUE(glows(230 + (-42 + 28) * 1.3, 530 + 62 * 1.3)) << "the second dot under the 4";
  EXPECT_TRUE(glows(520 + (-42 + 84) * 1.3, 230 + 62 * 1.3)) << "the fourth dot under the 3";
  Tap("Canvas/Stage/RoomButtons/BackButton");
  TapDoor(NMDoor::switchRect);
  TapDoor();
  stage.RunFor(0.6);
  shot("white_room_lit");
  EXPECT_FALSE(navy(600, 200));
  Model().SetFlag(Flags::FluorescenceInputUnlocked);  // what the lock does on its right code
  stage.RunFor(1.1);
  shot("white_room_box_opened");
  EXPECT_TRUE(Shown(NMSubRoomWhite::fluorescenceInputOpened, "SubRoomWhite")) << "the accepted lock opens its box";
  EXPECT_FALSE(Shown(NMSubRoomWhite::fluorescenceInputDisplay, "SubRoomWhite"));
  EXPECT_EQ(Played("Accept"), 1);
  EXPECT_EQ(Played("OpenBox"), 1);
}

// The content check on the room scene, for what these two faces answer for: their object paths, tap
// targets and texts. (Message keys are the message asset's to answer.)
TEST(DoorContent, TheDoorAndTheWhiteRoomPassTheContentCheck) {
  Karv::ContentCheckRoom room;
  room.assetFolder = GAME_ASSETS_DIR;
  room.objectPathTables = {KARV_OBJECT_PATHS(NMDoor), KARV_OBJECT_PATHS(NMSubRoomWhite)};
  const Karv::ContentCheckResult result = Karv::ContentCheck::Run(room);
  EXPECT_GT(result.faces, 0);
  for (const Karv::ContentFinding& finding : result.findings) {
    const std::string line = finding.Line();
    const bool ours = line.find("NMDoor") != std::string::npos || line.find("NMSubRoomWhite") != std::string::npos ||
                      line.find("RoomView/Door/") != std::string::npos ||
                      line.find("RoomView/SubRoomWhite/") != std::string::npos;
    EXPECT_FALSE(ours) << line;
  }
}

}  // namespace
