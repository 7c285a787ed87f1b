// The opened closet and the water vessel, played in the room scene through taps and drags on the
// virtual clock, from a saved game whose closet stands open: the palette's wash and the red-water
// note, the stained key's wash and the blue-water note, the paint-tube box, and what a continued
// game shows of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "karv/effects/Flipbook.h"
#include "karv/services/SceneController.h"
#include "karv/services/TextAssetManager.h"
#include "karv/settings/GameSettings.h"
#include "karv/settings/PrefsManager.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/gadgets/PaintFadeMaterial.h"
#include "tests/karv/testing/PastTheTitle.h"
#include "tests/rooms/paint/PaintRoom.h"

using Engine::Headless;

namespace {

using namespace Paint;

const std::string ROOM = "Canvas/Stage/RoomView/";
const std::string CLOSET = ROOM + "ClosetOpened/";
const std::string VESSEL = ROOM + "WaterVessel/";
const std::string BAR = "Canvas/Stage/InventoryBar/ItemBox/";

// Steps 1 to 5 done: the closet is open, the palette still in hand.
const std::vector<Flags> CLOSET_OPEN = {
    Flags::First,          Flags::GetItemPalette,         Flags::BucketInputUnlocked, Flags::GetItemRedPaint,
    Flags::DoorPaintedRed, Flags::GradationInputUnlocked, Flags::GetItemColorSample,  Flags::ColorSampleInputUnlocked};
// Up to step 19: the palette washed, the tube's box emptied, the stained key taken from the brush box.
const std::vector<Flags> KEY_STAINED = {
    Flags::GetItemPaletteWashed, Flags::ColorWaterInput1Unlocked, Flags::GetItemPaintTube,
    Flags::PaintTubeHintShown,   Flags::PaintTubeInputUnlocked,   Flags::GetItemBatteryCloset,
    Flags::PaletteInputUnlocked, Flags::BrushInputUnlocked,       Flags::GetItemDrawerKeyStained};

struct WaterVessel : ::testing::Test {
  PaintTest::GameAssets assets;
  Headless stage;

  void TearDown() override {
    Engine::Preferences::DeleteAll();
    Karv::GameSettings::load = false;
  }

  // Writes the saved game into the store and continues it, as the title's Continue does.
  void Continue(const std::vector<std::vector<Flags>>& flagSets, const std::vector<std::pair<Items, int>>& items) {
    Engine::Preferences::SetInt(Karv::PrefsManager::TUTORIAL_SHOWN_KEY, 1);
    for (const auto& flags : flagSets)
      for (Flags flag : flags) Engine::Preferences::SetInt(Karv::NameOf(flag), 1);
    for (const auto& [item, count] : items)
      Engine::Preferences::SetInt(Karv::NameOf(item) + Karv::RoomModel::NUMBER_SUFFIX, count);
    Engine::Preferences::SetInt(Karv::NameOf(CustomFlags::DoorPaintState) + Karv::RoomModel::CUSTOM_SUFFIX,
                                DoorPaintState::RED);
    Reload();
  }
  // A restart with Continue on what the store holds now.
  void Reload() {
    KarvTest::PassTheTitle();
    Karv::GameSettings::load = true;
    ASSERT_TRUE(stage.LoadScene("Main"));
    stage.RunFor(0.5);
    ASSERT_NE(PaintTest::LoadedModel(), nullptr);
    ASSERT_EQ(Face(), "Door");
  }

  static Karv::RoomModel& Model() { return *PaintTest::LoadedModel(); }
  static std::string Face() { return Model().currentFace.GetValue(); }
  void Tap(const std::string& path) { ASSERT_TRUE(stage.Tap(path)) << path << ": " << stage.Error(); }
  static bool Shown(const std::string& path) {
    Engine::SceneObject* object = Headless::Find(path);
    return object && object->ActiveInHierarchy();
  }
  static bool Said(const std::string& key) {
    return Model().currentMessage.GetValue() == Karv::TextAssetManager::GetMessage(key);
  }
  static int Played(const std::string& clip) {
    const auto& played = Engine::Audio::Played();
    return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const auto& r) { return r.clip == clip; }));
  }
  void Select(Items item) {
    const auto& data = Model().roomConfiguration.itemData.at(static_cast<std::size_t>(item));
    Tap(BAR + "ItemSlot" + std::to_string(data.slot) + "/" + Karv::NameOf(item) + "/Button");
    ASSERT_TRUE(Model().IsItemSelected(item));
  }

  // From the door, left twice to the closet wall, into the open closet (its door swings open first).
  void WalkIntoCloset() {
    Tap("Canvas/Stage/RoomButtons/LeftButton");
    stage.RunFor(0.3);
    Tap("Canvas/Stage/RoomButtons/LeftButton");
    stage.RunFor(0.3);
    ASSERT_EQ(Face(), "Closet");
    Tap(ROOM + "Closet/" + NMCloset::closetRect);
    stage.RunFor(0.7);
    ASSERT_EQ(Face(), "ClosetOpened");
  }
  void WalkToVessel() {
    WalkIntoCloset();
    Tap(CLOSET + NMClosetOpened::waterVesselRect);
    stage.RunFor(0.3);
    ASSERT_EQ(Face(), "WaterVessel");
  }
  void TapVessel() { Tap(VESSEL + NMWaterVessel::vesselRect); }
  // A press on the vessel, pushed `dx` window pixels sideways in small steps, and released.
  void Push(float dx) {
    Engine::SceneObject* vessel = Headless::Find(VESSEL + NMWaterVessel::vesselRect);
    ASSERT_NE(vessel, nullptr);
    const Engine::Vector2 at = Engine::Input::VisibleRect(*vessel).Center();
    Engine::Input::PointerDown(at);
    stage.RunFrames(1);
    for (int step = 1; step <= 10; ++step) {
      Engine::Input::PointerMove({at.x + dx * step / 10, at.y});
      stage.RunFrames(1);
    }
    Engine::Input::PointerUp({at.x + dx, at.y});
    stage.RunFrames(1);
  }
  bool Slid() const { return Shown(VESSEL + NMWaterVessel::waterVesselSlide); }
};

TEST_F(WaterVessel, ThePaletteWashTurnsTheWaterRedAndUncoversTheRedWaterNote) {
  Continue({CLOSET_OPEN}, {{Items::Palette, 1}});
  WalkIntoCloset();
  EXPECT_FALSE(Shown(CLOSET + NMClosetOpened::waterRed)) << "clear water before any wash";
  EXPECT_FALSE(Shown(CLOSET + NMClosetOpened::waterBlue));
  Tap(CLOSET + NMClosetOpened::waterVesselRect);
  stage.RunFor(0.3);
  ASSERT_EQ(Face(), "WaterVessel");

  // Nothing in hand: the vessel only says what it is; clear water does not slide.
  TapVessel();
  EXPECT_TRUE(Said(MessageKey::water_vessel_vessel));
  TapVessel();
  EXPECT_FALSE(Slid());

  Select(Items::Palette);
  Engine::Audio::ClearPlayed();
  TapVessel();
  EXPECT_EQ(Model().GetItemCount(Items::Palette), 0);
  EXPECT_EQ(Model().GetItemCount(Items::PaletteWashed), 1);
  EXPECT_TRUE(Model().GetFlag(Flags::GetItemPaletteWashed));
  EXPECT_EQ(Engine::Preferences::GetInt(Karv::NameOf(Flags::GetItemPaletteWashed)), 1) << "saved at once";
  EXPECT_EQ(Played("Get"), 0) << "the exchange is silent";
  EXPECT_EQ(Played("Water"), 1);
  EXPECT_TRUE(Karv::SceneController::IsFreezing());
  EXPECT_TRUE(Shown(VESSEL + NMWaterVessel::palette)) << "the palette goes in";
  EXPECT_FALSE(Shown(VESSEL + NMWaterVessel::waterRed)) << "the colour comes with the wash, not before";
  stage.RunFor(1.0);
  EXPECT_TRUE(Shown(VESSEL + NMWaterVessel::paletteWashed)) << "its washed look fades in";
  EXPECT_FALSE(Shown(VESSEL + NMWaterVessel::waterRed));
  stage.RunFor(1.1);
  EXPECT_TRUE(Shown(VESSEL + NMWaterVessel::waterRed));
  EXPECT_FALSE(Shown(VESSEL + NMWaterVessel::paletteWashed)) << "washed, it is in the inventory";
  EXPECT_TRUE(Said(MessageKey::water_vessel_washed));
  EXPECT_FALSE(Karv::SceneController::IsFreezing());

  // Hint first, then the note, then back with the hint: by taps, then by pushing the vessel.
  Engine::Audio::ClearPlayed();
  TapVessel();
  EXPECT_FALSE(Slid());
  EXPECT_TRUE(Said(MessageKey::water_vessel_red_water_hint));
  TapVessel();
  EXPECT_TRUE(Slid());
  EXPECT_FALSE(Shown(VESSEL + NMWaterVessel::waterVesselSlideBlue)) << "the red note, not the blue one";
  EXPECT_TRUE(Said(MessageKey::water_vessel_red_water_note));
  EXPECT_EQ(Played("PutHeavy"), 1);
  TapVessel();
  EXPECT_FALSE(Slid());
  EXPECT_TRUE(Said(MessageKey::water_vessel_red_water_hint));
  Push(25);
  EXPECT_FALSE(Slid()) << "a wobble is no push, and a drag is no tap";
  Push(-120);
  EXPECT_TRUE(Slid()) << "pushed aside once, however long the drag";
  EXPECT_TRUE(Said(MessageKey::water_vessel_red_water_note));
  Push(120);
  EXPECT_FALSE(Slid());

  // The closet shows the red water too.
  Tap("Canvas/Stage/RoomButtons/BackButton");
  stage.RunFor(0.3);
  ASSERT_EQ(Face(), "ClosetOpened");
  EXPECT_TRUE(Shown(CLOSET + NMClosetOpened::waterRed));
  EXPECT_FALSE(Shown(CLOSET + NMClosetOpened::waterBlue));
  // Shown again, the vessel is in place and the dipped palette gone.
  Tap(CLOSET + NMClosetOpened::waterVesselRect);
  stage.RunFor(0.3);
  EXPECT_FALSE(Shown(VESSEL + NMWaterVessel::palette));
  EXPECT_FALSE(Shown(VESSEL + NMWaterVessel::paletteWashed));
  EXPECT_FALSE(Slid());
}

TEST_F(WaterVessel, TheStainedKeyTurnsTheVesselAndTurnsTheWaterBlue) {
  Continue({CLOSET_OPEN, KEY_STAINED}, {{Items::DrawerKeyStained, 1}});
  WalkToVessel();
  EXPECT_TRUE(Shown(VESSEL + NMWaterVessel::waterRed));
  EXPECT_FALSE(Shown(VESSEL + NMWaterVessel::waterRedTurned));
  auto* book = Headless::Find(VESSEL + NMWaterVessel::waterRedTurned)->GetComponent<Karv::Flipbook>();
  ASSERT_NE(book, nullptr);

  Select(Items::DrawerKeyStained);
  Engine::Audio::ClearPlayed();
  TapVessel();
  EXPECT_EQ(Model().GetItemCount(Items::DrawerKeyStained), 0);
  EXPECT_EQ(Model().GetItemCount(Items::DrawerKey), 1);
  EXPECT_TRUE(Model().GetFlag(Flags::GetItemDrawerKey));
  EXPECT_EQ(Played("PutHeavy"), 1);
  EXPECT_EQ(Played("Get"), 0);
  EXPECT_FALSE(Slid()) << "selected, the key is washed rather than the vessel slid";
  EXPECT_FALSE(Shown(VESSEL + NMWaterVessel::waterBlue));
  EXPECT_TRUE(Karv::SceneController::IsFreezing());
  EXPECT_EQ(book->Page(), 0);
  stage.RunFor(0.25);
  EXPECT_EQ(book->Page(), 1) << "two pages, 0.2 s each";
  stage.RunFor(0.5);
  EXPECT_EQ(Played("Water"), 1);
  EXPECT_TRUE(Shown(VESSEL + NMWaterVessel::drawerKey));
  EXPECT_FALSE(Shown(VESSEL + NMWaterVessel::waterBlue));
  stage.RunFor(2.0);
  EXPECT_TRUE(Shown(VESSEL + NMWaterVessel::waterBlue));
  // The clean key is in the inventory: the vessel holds only its water, as a continued game shows it.
  EXPECT_FALSE(Shown(VESSEL + NMWaterVessel::drawerKeyWashed));
  EXPECT_FALSE(Shown(VESSEL + NMWaterVessel::drawerKey));
  EXPECT_TRUE(Said(MessageKey::water_vessel_washed));
  EXPECT_FALSE(Karv::SceneController::IsFreezing());

  // The blue note has its own hint switch: hint, then the blue note.
  TapVessel();
  EXPECT_TRUE(Said(MessageKey::water_vessel_blue_water_hint));
  EXPECT_FALSE(Slid());
  TapVessel();
  EXPECT_TRUE(Slid());
  EXPECT_TRUE(Shown(VESSEL + NMWaterVessel::waterVesselSlideBlue));
  EXPECT_TRUE(Said(MessageKey::water_vessel_blue_water_note));

  // Every later showing starts with the vessel turned round; the closet's water is blue.
  Tap("Canvas/Stage/RoomButtons/BackButton");
  stage.RunFor(0.3);
  EXPECT_TRUE(Shown(CLOSET + NMClosetOpened::waterBlue));
  EXPECT_FALSE(Shown(CLOSET + NMClosetOpened::waterRed));
  Tap(CLOSET + NMClosetOpened::waterVesselRect);
  stage.RunFor(0.3);
  EXPECT_TRUE(Shown(VESSEL + NMWaterVessel::waterRedTurned));
  EXPECT_EQ(book->Page(), 1);
  EXPECT_FALSE(Shown(VESSEL + NMWaterVessel::drawerKey));
  EXPECT_FALSE(Slid());
}

TEST_F(WaterVessel, ThePaintTubeBoxOpensItsLockAndOnceAcceptedHoldsTheBattery) {
  Continue({CLOSET_OPEN, {Flags::GetItemPaletteWashed, Flags::GetItemPaintTube, Flags::PaintTubeHintShown}},
           {{Items::PaintTube, 1}, {Items::PaletteWashed, 1}});
  WalkIntoCloset();
  EXPECT_TRUE(Shown(CLOSET + NMClosetOpened::paintTubeInputDisplay));
  Tap(CLOSET + NMClosetOpened::paintTubeInputRect);
  stage.RunFor(0.3);
  EXPECT_EQ(Model().inputViewed.GetValue(), "PaintTubeInput");
  // The lock accepts its code behind the view: its checker sets the flag.
  Engine::Audio::ClearPlayed();
  Model().SetFlag(Karv::NameOf(Flags::PaintTubeInputUnlocked));
  EXPECT_EQ(Model().GetItemCount(Items::PaintTube), 0) << "the squeezed tube is spent";
  EXPECT_FALSE(Shown(CLOSET + NMClosetOpened::paintTubeInputDisplay));
  stage.RunFor(1.1);
  EXPECT_EQ(Model().inputViewed.GetValue(), "");
  EXPECT_EQ(Played("Accept"), 1);
  EXPECT_EQ(Played("OpenBox"), 1);
  ASSERT_TRUE(Shown(CLOSET + NMClosetOpened::paintTubeInputOpened));
  Tap(CLOSET + NMClosetOpened::battery);
  EXPECT_EQ(Model().GetItemCount(Items::Battery), 1);
  EXPECT_TRUE(Model().GetFlag(Flags::GetItemBatteryCloset));
  EXPECT_TRUE(Said(MessageKey::get_item_battery));
  EXPECT_FALSE(Shown(CLOSET + NMClosetOpened::battery));
  // Closed whenever the closet is shown; tapped again it opens without its lock.
  Tap("Canvas/Stage/RoomButtons/BackButton");
  stage.RunFor(0.3);
  Tap(ROOM + "Closet/" + NMCloset::closetRect);
  stage.RunFor(0.7);
  EXPECT_FALSE(Shown(CLOSET + NMClosetOpened::paintTubeInputOpened));
  Tap(CLOSET + NMClosetOpened::paintTubeInputRect);
  EXPECT_TRUE(Shown(CLOSET + NMClosetOpened::paintTubeInputOpened));
  EXPECT_EQ(Model().inputViewed.GetValue(), "");
}

// After the palette's wash a restart with Continue draws the closet and the vessel as before.
TEST_F(WaterVessel, AContinuedGameDrawsTheClosetAndTheVesselAsBefore) {
  Engine::Renderer renderer;
  RegisterPaintFadeMaterial(renderer.Materials());
  // Everything on screen but the caption band over the face's lower part, which tells what the last
  // tap did; a restart does not repeat that.
  constexpr int CAPTION_TOP = 860, CAPTION_BOTTOM = 1000;
  auto frame = [&] {
    renderer.Render();
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < renderer.Height(); ++y) {
      if (y >= CAPTION_TOP && y < CAPTION_BOTTOM) continue;
      const std::uint8_t* row = renderer.Pixels() + static_cast<std::ptrdiff_t>(y) * renderer.Stride();
      rows.insert(rows.end(), row, row + renderer.Width() * 4);
    }
    return rows;
  };
  Continue({CLOSET_OPEN}, {{Items::Palette, 1}});
  WalkToVessel();
  const std::vector<std::uint8_t> clear = frame();
  Select(Items::Palette);
  TapVessel();
  stage.RunFor(2.5);
  // The palette pictures stay until the face is shown again: compare the face as it is shown.
  Tap("Canvas/Stage/RoomButtons/BackButton");
  stage.RunFor(0.3);
  Tap(CLOSET + NMClosetOpened::waterVesselRect);
  stage.RunFor(0.3);
  const std::vector<std::uint8_t> vessel = frame();
  EXPECT_NE(vessel, clear) << "the red water is drawn";
  Tap("Canvas/Stage/RoomButtons/BackButton");
  stage.RunFor(0.3);
  const std::vector<std::uint8_t> closet = frame();

  Reload();
  WalkIntoCloset();
  EXPECT_TRUE(frame() == closet) << "the opened closet differs after Continue";
  Tap(CLOSET + NMClosetOpened::waterVesselRect);
  stage.RunFor(0.3);
  EXPECT_TRUE(frame() == vessel) << "the vessel differs after Continue";
}

}  // namespace
