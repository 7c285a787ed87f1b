// The desk close-up and the two coloured-water locks, played in the room scene through taps on the
// virtual clock from a state where the steps before them are done: the left drawer's lock and its
// paint tube, the right drawer and its key, the wall shelf's inner lock, and the desk as a continued
// game draws it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/Text.h"
#include "karv/services/TextAssetManager.h"
#include "karv/settings/GameSettings.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/inputs/ColorWaterInput.h"
#include "tests/karv/testing/PastTheTitle.h"
#include "tests/rooms/paint/PaintRoom.h"

namespace {

using namespace Paint;
using Engine::Headless;

const std::string STAGE = "Canvas/Stage/";
const std::string ROOM = STAGE + "RoomView/";
const std::string ZOOM = ROOM + "DeskZoom/";
const std::string SHELF = ROOM + "WallShelf/";

struct PaintDesk : ::testing::Test {
  PaintTest::GameAssets assets;
  Headless stage;
  Karv::RoomModel* model = nullptr;

  void SetUp() override { Load(false); }
  void TearDown() override { Karv::GameSettings::load = false; }

  void Load(bool load) {
    KarvTest::PassTheTitle();
    ASSERT_TRUE(PaintTest::LoadRoomScene(stage, load));
    model = PaintTest::LoadedModel();
    ASSERT_NE(model, nullptr);
    model->tutorialVisible.SetValue(false);
    stage.RunFor(0.5);
    Engine::Audio::ClearPlayed();
  }

  void Tap(const std::string& path, int times = 1) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(stage.Tap(path)) << path << ": " << stage.Error();
  }
  // From the desk wall into its close-up, as the player walks there.
  void EnterDeskZoom() {
    model->MoveFace(Faces::Desk);
    stage.RunFor(0.3);
    Tap(ROOM + "Desk/" + NMDesk::deskRect);
    stage.RunFor(0.3);
    ASSERT_EQ(model->currentFace.GetValue(), "DeskZoom");
  }
  // Turns the wheels of the lock from where they stand to `digits`, each the short way round (so
  // that 6 to 9 are reached downwards through the wrap from 0).
  void Dial(const std::string& lock, const std::vector<int>& digits, std::vector<int>& shown) {
    for (std::size_t i = 0; i < digits.size(); ++i) {
      const int up = (digits[i] - shown[i] + 10) % 10;
      const std::string unit = lock + "Unit" + std::to_string(i) + "/";
      if (up <= 5) Tap(unit + "NumberUpButton", up);
      else Tap(unit + "NumberDownButton", 10 - up);
      shown[i] = digits[i];
    }
  }
  static bool Shown(const std::string& path) {
    Engine::SceneObject* object = Headless::Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object && object->ActiveInHierarchy();
  }
  static std::string Digit(const std::string& lock, int unit) {
    Engine::SceneObject* text = Headless::Find(lock + "Unit" + std::to_string(unit) + "/NumberText");
    auto* shown = text ? text->GetComponent<Engine::Text>() : nullptr;
    return shown ? shown->GetText() : "?";
  }
  static int Count(const std::string& sound) {
    const auto& played = Engine::Audio::Played();
    return static_cast<int>(
        std::count_if(played.begin(), played.end(), [&](const auto& r) { return r.clip == sound; }));
  }
  std::string Said() const { return model->currentMessage.GetValue(); }
  // Selects an item as the player does, by a tap on its icon in the inventory bar.
  void Select(Items item) {
    const auto& data = model->roomConfiguration.itemData.at(static_cast<std::size_t>(item));
    Tap(STAGE + "InventoryBar/ItemBox/ItemSlot" + std::to_string(data.slot) + "/" + Karv::NameOf(item));
    ASSERT_TRUE(model->IsItemSelected(item));
  }
};

TEST_F(PaintDesk, LeftDrawerLockRefusesAWrongCodeThenOpensOnTheRedNoteAndTheDrawerGivesTheTube) {
  model->GetItem(Items::PaletteWashed, Flags::GetItemPaletteWashed, "", true);
  EnterDeskZoom();
  const std::string lock = STAGE + "InputView/ColorWaterInput1/";
  ASSERT_TRUE(Shown(ZOOM + NMDeskZoom::colorWaterInput1Display));
  Tap(ZOOM + NMDeskZoom::leftDrawerRect);
  stage.RunFor(0.3);
  ASSERT_EQ(model->inputViewed.GetValue(), "ColorWaterInput1");
  EXPECT_FALSE(Shown(ZOOM + NMDeskZoom::leftDrawerOpened)) << "a shut drawer only shows its lock";

  // One digit off: the first wheel one past its place (turned down from 0, so it never passes the 6).
  std::vector<int> shown{0, 0, 0, 0};
  std::vector<int> wrong = ColorWaterInput1::KEY;
  wrong[0] += 1;
  Dial(lock, wrong, shown);
  EXPECT_EQ(Digit(lock, 0), std::to_string(wrong[0])) << "down from 0 wraps through 9";
  EXPECT_FALSE(model->GetFlag(Flags::ColorWaterInput1Unlocked));
  stage.RunFor(1.5);
  EXPECT_EQ(model->inputViewed.GetValue(), "ColorWaterInput1") << "a refused code leaves the lock open to try again";

  // The turn that makes the row right opens it, with no confirming press.
  Dial(lock, ColorWaterInput1::KEY, shown);
  EXPECT_TRUE(model->GetFlag(Flags::ColorWaterInput1Unlocked));
  stage.RunFor(0.6);
  EXPECT_EQ(model->inputViewed.GetValue(), "") << "the view closes half a second after";
  EXPECT_EQ(Count("Accept"), 1);
  EXPECT_EQ(Count("Drawer"), 0);
  stage.RunFor(0.6);
  EXPECT_EQ(Count("Drawer"), 1) << "and half a second later the drawer slides out";
  EXPECT_TRUE(Shown(ZOOM + NMDeskZoom::leftDrawerOpened));
  EXPECT_FALSE(Shown(ZOOM + NMDeskZoom::leftDrawerRect));
  EXPECT_FALSE(Shown(ZOOM + NMDeskZoom::colorWaterInput1Display));
  EXPECT_FALSE(Shown(ROOM + "Desk/" + NMDesk::colorWaterInput1Display)) << "the desk wall shows the lock gone too";

  Tap(ZOOM + NMDeskZoom::paintTube);
  EXPECT_TRUE(model->GetFlag(Flags::GetItemPaintTube));
  EXPECT_EQ(model->GetItemCount(Items::PaintTube), 1);
  EXPECT_EQ(Said(), Karv::TextAssetManager::GetMessage(MessageKey::get_item_paint_tube));
  EXPECT_FALSE(Shown(ZOOM + NMDeskZoom::paintTube));

  // Shown again, the unlocked drawer still stands open, as a continued game shows it.
  Tap(STAGE + "RoomButtons/BackButton");
  stage.RunFor(0.3);
  Tap(ROOM + "Desk/" + NMDesk::deskRect);
  stage.RunFor(0.3);
  EXPECT_TRUE(Shown(ZOOM + NMDeskZoom::leftDrawerOpened));
  EXPECT_FALSE(Shown(ZOOM + NMDeskZoom::leftDrawerRect));
}

// Both locks are one pattern with their own code, box and water: each refuses its code until its
// water has been coloured, and the next turn after the washing opens it.
TEST_F(PaintDesk, EachColouredWaterLockOpensOnlyOnceItsWaterIsColoured) {
  struct Case {
    const char* what;
    InputViews lock;
    std::vector<int> key;
    Flags unlocked;
    Flags washed;
    std::vector<Flags> before;
    std::string box;
    std::string opened;
  };
  const std::vector<Case> cases{
      {"left drawer, palette not yet washed",
       InputViews::ColorWaterInput1,
       ColorWaterInput1::KEY,
       Flags::ColorWaterInput1Unlocked,
       Flags::GetItemPaletteWashed,
       {},
       ZOOM + NMDeskZoom::leftDrawerRect,
       ZOOM + NMDeskZoom::leftDrawerOpened},
      {"inner box, key still stained",
       InputViews::ColorWaterInput2,
       ColorWaterInput2::KEY,
       Flags::ColorWaterInput2Unlocked,
       Flags::GetItemDrawerKey,
       {Flags::GetItemPaletteWashed, Flags::BrushInputUnlocked, Flags::GetItemDrawerKeyStained},
       SHELF + NMWallShelf::colorWaterInput2Rect,
       SHELF + NMWallShelf::colorWaterInput2Opened},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // Done before: set without telling the faces, which would play those steps' own unlocking.
    for (Flags flag : c.before) model->SetFlag(flag, true, false);
    if (c.lock == InputViews::ColorWaterInput1) {
      EnterDeskZoom();
    } else {
      // The brush box stands open: its lock was opened before.
      model->MoveFace(Faces::WallShelf);
      stage.RunFor(0.3);
    }
    Tap(c.box);
    stage.RunFor(0.3);
    ASSERT_EQ(model->inputViewed.GetValue(), Karv::NameOf(c.lock));
    const std::string lock = STAGE + "InputView/" + Karv::NameOf(c.lock) + "/";
    std::vector<int> shown{0, 0, 0, 0};
    Dial(lock, c.key, shown);
    EXPECT_FALSE(model->GetFlag(c.unlocked)) << "the right code, but the water is still clear";

    model->SetFlag(c.washed);
    EXPECT_FALSE(model->GetFlag(c.unlocked)) << "washing alone turns no wheel";
    Tap(lock + "Unit3/NumberUpButton");
    EXPECT_FALSE(model->GetFlag(c.unlocked));
    Tap(lock + "Unit3/NumberDownButton");
    EXPECT_TRUE(model->GetFlag(c.unlocked));
    stage.RunFor(1.2);
    EXPECT_TRUE(Shown(c.opened));
  }
}

TEST_F(PaintDesk, RightDrawerOpensOnlyWithTheWashedKeyAndHoldsTheStencil) {
  model->GetItem(Items::DrawerKeyStained, Flags::GetItemDrawerKeyStained, "", true);
  EnterDeskZoom();
  Tap(ZOOM + NMDeskZoom::rightDrawerRect);
  EXPECT_EQ(Said(), Karv::TextAssetManager::GetMessage(MessageKey::locked2));
  Select(Items::DrawerKeyStained);
  Tap(ZOOM + NMDeskZoom::rightDrawerRect);
  EXPECT_EQ(Said(), Karv::TextAssetManager::GetMessage(MessageKey::desk_drawer_key_stained));
  EXPECT_FALSE(model->GetFlag(Flags::DeskDrawerRightUnlocked));

  // Washed in the water vessel, the key turns in the lock.
  model->UseItem(Items::DrawerKeyStained);
  model->GetItem(Items::DrawerKey, Flags::GetItemDrawerKey, "", true);
  stage.RunFor(0.2);
  Select(Items::DrawerKey);
  Engine::Audio::ClearPlayed();
  Tap(ZOOM + NMDeskZoom::rightDrawerRect);
  EXPECT_TRUE(model->GetFlag(Flags::DeskDrawerRightUnlocked));
  EXPECT_EQ(model->GetItemCount(Items::DrawerKey), 0) << "the key stays in the lock";
  EXPECT_EQ(Count("Unlock"), 1);
  EXPECT_FALSE(Shown(ZOOM + NMDeskZoom::rightDrawerOpened));
  stage.RunFor(0.6);
  EXPECT_EQ(Count("Drawer"), 1);
  ASSERT_TRUE(Shown(ZOOM + NMDeskZoom::rightDrawerOpened));
  Tap(ZOOM + NMDeskZoom::stencil);
  EXPECT_TRUE(model->GetFlag(Flags::GetItemStencil));
  EXPECT_EQ(model->GetItemCount(Items::Stencil), 1);
  EXPECT_FALSE(Shown(ZOOM + NMDeskZoom::stencil));
}

// A game continued after the drawer was opened, the tube taken and the card blown down draws the desk
// and its close-up exactly as the game that made that progress.
TEST(PaintDeskContinue, TheDeskFacesLookAsBeforeAfterARestartWithContinue) {
  Engine::TempDir dir("karv-paint-desk");
  PaintTest::GameAssets assets;
  const std::vector<Faces> faces{Faces::Desk, Faces::DeskZoom};
  // Each face as drawn; kept as PNGs with KEEP_TEST_FILES.
  auto draw = [&](Karv::RoomModel& model, Headless& stage, const std::string& run) {
    std::vector<std::vector<std::uint8_t>> frames;
    for (Faces face : faces) {
      model.MoveFace(face);
      // Long enough for the caption of the pickup to have gone.
      stage.RunFor(5.5);
      Engine::Renderer renderer;
      renderer.Render();
      const std::uint8_t* pixels = renderer.Pixels();
      frames.emplace_back(pixels, pixels + static_cast<std::size_t>(renderer.Stride()) * renderer.Height());
      EXPECT_TRUE(renderer.SavePng((dir / (std::string(Karv::NameOf(face)) + "_" + run + ".png")).string()));
    }
    return frames;
  };
  std::vector<std::vector<std::uint8_t>> before;
  {
    Headless stage;
    Engine::Preferences::Open((dir / "prefs.json").string());
    KarvTest::PassTheTitle();
    ASSERT_TRUE(PaintTest::LoadRoomScene(stage, false));
    Karv::RoomModel& model = *PaintTest::LoadedModel();
    model.tutorialVisible.SetValue(false);
    model.SetFlag(Flags::First);
    model.SetFlag(Flags::GetItemPaletteWashed);
    model.SetFlag(Flags::AirConditionerPowerOn);
    model.MoveFace(Faces::DeskZoom);
    stage.RunFor(0.5);
    model.ShowInputView(InputViews::ColorWaterInput1);
    stage.RunFor(0.3);
    for (std::size_t i = 0; i < ColorWaterInput1::KEY.size(); ++i)
      for (int turn = 0; turn < ColorWaterInput1::KEY[i]; ++turn)
        ASSERT_TRUE(stage.Tap(STAGE + "InputView/ColorWaterInput1/Unit" + std::to_string(i) + "/NumberUpButton"));
    stage.RunFor(1.5);
    ASSERT_TRUE(stage.Tap(ZOOM + NMDeskZoom::paintTube)) << stage.Error();
    before = draw(model, stage, "played");
  }
  Headless stage;
  Engine::Preferences::Open((dir / "prefs.json").string());
  KarvTest::PassTheTitle();
  ASSERT_TRUE(PaintTest::LoadRoomScene(stage, true));
  Karv::RoomModel& model = *PaintTest::LoadedModel();
  EXPECT_TRUE(model.GetFlag(Flags::GetItemPaintTube));
  const auto after = draw(model, stage, "continued");
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < faces.size(); ++i)
    EXPECT_TRUE(after[i] == before[i]) << Karv::NameOf(faces[i]) << " drawn differently";
  Engine::Preferences::OpenInMemory();
  Karv::GameSettings::load = false;
}

}  // namespace
