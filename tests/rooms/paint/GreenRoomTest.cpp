// The end of the room's chain played in the room scene through taps on the virtual clock from saved
// games: the green paint mixed in a close-up, the crayons put into their box and turned, the crayon
// lock in the green sub-room with the clue items it uses up, the exit sign unscrewed with the
// screwdriver, and how these faces and close-ups look again after the game is continued.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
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
#include "rooms/paint/items/CrayonPivot.h"
#include "tests/karv/testing/PastTheTitle.h"
#include "tests/rooms/paint/PaintRoom.h"

using Engine::Headless;

namespace {

using namespace Paint;

constexpr const char* ROOM = "Canvas/Stage/RoomView/";
constexpr const char* ITEMS = "Canvas/Stage/ItemView/";
constexpr const char* LOCK = "Canvas/Stage/InputView/CrayonInput/";
constexpr const char* CLOSE = "Canvas/Stage/ItemView/CloseButton";

struct Saved {
  std::vector<Flags> flags;
  std::vector<std::pair<Items, int>> items;
  int paint = DoorPaintState::YELLOW;
};

struct GreenRoom : ::testing::Test {
  PaintTest::GameAssets assets;
  Headless stage;
  Engine::LogCapture log;

  void Continue(const Saved& saved) {
    Engine::Preferences::DeleteAll();
    Engine::Preferences::SetInt(Karv::PrefsManager::TUTORIAL_SHOWN_KEY, 1);
    std::vector<Flags> flags = saved.flags;
    flags.push_back(Flags::First);
    PaintTest::WriteSavedGame(flags, saved.items, saved.paint);
    Restart();
  }
  void Restart() {
    KarvTest::PassTheTitle();
    Karv::GameSettings::load = true;
    ASSERT_TRUE(stage.LoadScene("Main"));
    stage.RunFor(0.3);
    ASSERT_NE(PaintTest::LoadedModel(), nullptr);
  }

  static Karv::RoomModel& Model() { return *PaintTest::LoadedModel(); }
  static int Count(Items item) { return Model().GetItemCount(item); }
  static bool Shown(const std::string& path) {
    Engine::SceneObject* object = Headless::Find(path);
    return object && object->ActiveInHierarchy();
  }
  void Tap(const std::string& path) { ASSERT_TRUE(stage.Tap(path)) << path << ": " << stage.Error(); }
  // The item's icon in its inventory slot: one tap selects it, a second opens its close-up.
  void TapIcon(Items item, int slot) {
    Tap("Canvas/Stage/InventoryBar/ItemBox/ItemSlot" + std::to_string(slot) + "/" + Karv::NameOf(item) + "/Button");
  }
  void Open(Items item, int slot) {
    TapIcon(item, slot);
    TapIcon(item, slot);
    stage.RunFor(0.3);
  }
  bool Said(const std::string& key) const {
    return Model().currentMessage.GetValue() == Karv::TextAssetManager::GetMessage(key);
  }
  void TypeOnLock(const std::vector<int>& keys) {
    for (int key : keys) Tap(std::string(LOCK) + "Buttons/CrayonInputButton" + std::to_string(key));
  }
  // Through the green door into the green room, and up to its lock.
  void OpenCrayonLock() {
    Tap(std::string(ROOM) + "Door/" + NMDoor::doorRect);
    stage.RunFor(0.7);
    ASSERT_EQ(Model().currentFace.GetValue(), "SubRoomGreen");
    Tap(std::string(ROOM) + "SubRoomGreen/" + NMSubRoomGreen::crayonInputRect);
    stage.RunFor(0.3);
    ASSERT_EQ(Model().inputViewed.GetValue(), "CrayonInput");
  }
};

// Blue and yellow make green from either close-up, with the full or the half yellow pot; a yellow
// half pot is left either way, and the green pot is shown and selected.
TEST_F(GreenRoom, TheBlueHalfPotAndAYellowPotMakeGreenFromEitherCloseUp) {
  struct Case {
    const char* name;
    Items yellow;
    bool fromBlue;  // the blue pot's close-up tapped with the yellow selected, or the other way round
  } cases[] = {
      {"yellow half on blue", Items::YellowPaintHalf, true},
      {"blue on yellow half", Items::YellowPaintHalf, false},
      {"full yellow on blue", Items::YellowPaint, true},
      {"blue on full yellow", Items::YellowPaint, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Continue({{Flags::DoorPaintedYellow}, {{Items::BluePaintHalf, 1}, {c.yellow, 1}}});
    const Items opened = c.fromBlue ? Items::BluePaintHalf : c.yellow;
    const Items selected = c.fromBlue ? c.yellow : Items::BluePaintHalf;
    Open(opened, opened == Items::BluePaintHalf ? 0 : 1);
    TapIcon(selected, selected == Items::BluePaintHalf ? 0 : 1);
    Tap(std::string(ITEMS) + Karv::NameOf(opened) + "/Base");
    stage.RunFor(0.3);
    EXPECT_TRUE(Model().GetFlag(Flags::GetItemGreenPaint));
    EXPECT_EQ(Count(Items::GreenPaint), 1);
    EXPECT_EQ(Count(Items::BluePaintHalf), 0);
    EXPECT_EQ(Count(Items::YellowPaint), 0);
    EXPECT_EQ(Count(Items::YellowPaintHalf), 1);
    EXPECT_EQ(Model().itemSelected.GetValue(), "GreenPaint");
    EXPECT_EQ(Model().itemViewed.GetValue(), "GreenPaint");
    EXPECT_TRUE(Said("get.item.green_paint"));
  }
}

// The crayons go into the box from the box's close-up or from their own; tapped with nothing
// selected, the slots and the crayons only answer.
TEST_F(GreenRoom, TheCrayonsGoIntoTheBoxFromEitherCloseUp) {
  const Saved held{{Flags::GetItemCrayonBox, Flags::GetItemCrayons}, {{Items::CrayonBox, 1}, {Items::Crayons, 1}}};
  const std::string box = std::string(ITEMS) + "CrayonBox/";
  const std::string crayons = std::string(ITEMS) + "Crayons/";

  Continue(held);
  Open(Items::CrayonBox, 4);
  EXPECT_FALSE(Shown(box + NMCrayonBox::sideRect)) << "nothing to see at the end while two slots are empty";
  EXPECT_FALSE(Shown(box + NMCrayonBox::crayonGreenPivot));
  Tap(box + NMCrayonBox::slotRect);
  EXPECT_TRUE(Said("zoom.item.crayon_box.empty"));
  EXPECT_FALSE(Model().GetFlag(Flags::PutItemCrayons));
  TapIcon(Items::Crayons, 3);
  Tap(box + NMCrayonBox::slotRect);
  EXPECT_TRUE(Model().GetFlag(Flags::PutItemCrayons));
  EXPECT_EQ(Count(Items::Crayons), 0);
  EXPECT_TRUE(Said("zoom.item.crayon_box.put"));
  EXPECT_TRUE(Shown(box + NMCrayonBox::crayonGreenPivot));
  EXPECT_TRUE(Shown(box + NMCrayonBox::crayonBluePivot));
  EXPECT_TRUE(Shown(box + NMCrayonBox::sideRect));
  EXPECT_FALSE(Shown(box + NMCrayonBox::slotRect));
  Tap(CLOSE);
  EXPECT_TRUE(Shown("Canvas/Stage/InventoryBar/ItemBox/ItemSlot4/CrayonBox/CrayonBoxIconImage/CrayonBoxPut"));

  Continue(held);
  Open(Items::Crayons, 3);
  Tap(crayons + NMCrayons::base);
  EXPECT_TRUE(Said("zoom.item.crayons"));
  EXPECT_TRUE(Shown(crayons + NMCrayons::crayonsTurned)) << "turned over to their backs";
  Tap(crayons + NMCrayons::crayonsTurned);
  EXPECT_FALSE(Shown(crayons + NMCrayons::crayonsTurned));
  TapIcon(Items::CrayonBox, 4);
  Tap(crayons + NMCrayons::base);
  EXPECT_TRUE(Model().GetFlag(Flags::PutItemCrayons));
  EXPECT_EQ(Count(Items::Crayons), 0);
  EXPECT_EQ(Model().itemViewed.GetValue(), "CrayonBox") << "the box opens with the crayons in it";
}

// A tap on a crayon or on its end turns it to its next face, after its last to its first, and its
// end's mark turns a sixth with each face.
TEST_F(GreenRoom, ACrayonTurnsFaceByFaceWithItsEndMark) {
  Continue({{Flags::GetItemCrayonBox, Flags::GetItemCrayons, Flags::PutItemCrayons}, {{Items::CrayonBox, 1}}});
  Open(Items::CrayonBox, 4);
  const std::string box = std::string(ITEMS) + "CrayonBox/";
  struct Case {
    const char* pivot;
    const char* mark;
    int faces;
  } cases[] = {
      {NMCrayonBox::crayonRedPivot, NMCrayonBox::crayonMarkRed, 2},
      {NMCrayonBox::crayonGreenPivot, NMCrayonBox::crayonMarkGreen, 4},
      {NMCrayonBox::crayonBluePivot, NMCrayonBox::crayonMarkBlue, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pivot);
    const std::string pivot = box + c.pivot + "/";
    Engine::SceneObject* mark = Headless::Find(box + c.mark);
    ASSERT_NE(mark, nullptr);
    for (int turn = 1; turn <= c.faces; ++turn) {
      // Half the turns on the crayon, half on its end.
      if (turn % 2) {
        Tap(pivot + CrayonPivot::CRAYON_RECT);
      } else {
        Tap(box + NMCrayonBox::sideRect);
        Tap(box + c.mark);
        // Beside the ends, near the view's corner.
        const Engine::Rect side = Headless::Find(box + NMCrayonBox::side)->Rect().WorldBounds();
        ASSERT_TRUE(stage.TapAt(Engine::Input::WorldToWindow({side.x + 40, side.y + 40}))) << stage.Error();
        EXPECT_FALSE(Shown(box + NMCrayonBox::side)) << "a tap beside the ends closes the end view";
      }
      const int face = turn % c.faces;
      for (int i = 1; i < c.faces; ++i)
        EXPECT_EQ(Shown(pivot + CrayonPivot::CRAYON_PREFIX + std::to_string(i)), i == face) << "face " << i;
      EXPECT_FLOAT_EQ(mark->Rect().LocalRotation(), 60.0f * static_cast<float>(face));
      EXPECT_TRUE(Said("zoom.item.crayon_box.rotate"));
    }
  }
}

// The lock takes its letters only once the crayons are in the box; opening, it uses up one of each
// clue item held and leaves an item not held at none, never below, in the room and in the store.
TEST_F(GreenRoom, TheCrayonLockOpensOnItsLettersAndUsesUpOnlyTheCluesHeld) {
  const std::vector<int> code{4, 3, 4, 4, 8, 4};  // E D E E U E
  Continue({{Flags::GetItemCrayonBox, Flags::DoorPaintedGreen},
            {{Items::CrayonBox, 1}, {Items::YellowPaintHalf, 1}, {Items::GreenPaintHalf, 1}},
            DoorPaintState::GREEN});
  OpenCrayonLock();
  TypeOnLock(code);
  stage.RunFor(1.5);
  EXPECT_FALSE(Model().GetFlag(Flags::CrayonInputUnlocked)) << "the crayons are not in the box yet";

  Continue({{Flags::GetItemCrayonBox, Flags::PutItemCrayons, Flags::DoorPaintedGreen},
            {{Items::CrayonBox, 1}, {Items::YellowPaintHalf, 1}, {Items::GreenPaintHalf, 1}},
            DoorPaintState::GREEN});
  OpenCrayonLock();
  TypeOnLock({4, 3, 4, 4, 8});
  Tap(std::string(LOCK) + "UndoButton");
  TypeOnLock({8});
  EXPECT_FALSE(Model().GetFlag(Flags::CrayonInputUnlocked));
  TypeOnLock({4});
  EXPECT_TRUE(Model().GetFlag(Flags::CrayonInputUnlocked));
  stage.RunFor(1.5);
  const std::string green = std::string(ROOM) + "SubRoomGreen/";
  EXPECT_TRUE(Shown(green + NMSubRoomGreen::crayonInputOpened));
  EXPECT_FALSE(Shown(green + NMSubRoomGreen::crayonInputDisplay));
  for (Items item :
       {Items::CrayonBox, Items::YellowPaint, Items::YellowPaintHalf, Items::GreenPaint, Items::GreenPaintHalf}) {
    EXPECT_EQ(Count(item), 0) << Karv::NameOf(item);
    EXPECT_EQ(Engine::Preferences::GetInt(Karv::NameOf(item) + Karv::RoomModel::NUMBER_SUFFIX, 0), 0)
        << Karv::NameOf(item);
  }
  Tap(green + NMSubRoomGreen::screwdriver);
  EXPECT_EQ(Count(Items::Screwdriver), 1);
  EXPECT_TRUE(Model().GetFlag(Flags::GetItemScrewdriver));
}

// The exit sign comes off with the screwdriver; the screwdriver is used up once the spray can is off
// too, whichever came second.
TEST_F(GreenRoom, TheExitSignComesOffWithTheScrewdriverWhichGoesWithTheSecondScrewedPart) {
  struct Case {
    const char* name;
    bool sprayTaken;
    int screwdriversLeft;
  } cases[] = {{"sign first", false, 1}, {"spray can first", true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Saved saved{{Flags::GetItemScrewdriver}, {{Items::Screwdriver, 1}}, DoorPaintState::GREEN};
    if (c.sprayTaken) {
      saved.flags.push_back(Flags::GetItemWhiteSpray);
      saved.items.push_back({Items::WhiteSpray, 1});
    }
    Continue(saved);
    Tap("Canvas/Stage/RoomButtons/LeftButton");
    stage.RunFor(0.3);
    Tap(std::string(ROOM) + "WallExit/" + NMWallExit::pictogramRect);
    stage.RunFor(0.3);
    const std::string sign = std::string(ROOM) + "WallPictogram/" + NMWallPictogram::wallPictogram;
    Tap(sign);
    EXPECT_TRUE(Said("wall_pictogram.screw"));
    EXPECT_FALSE(Model().GetFlag(Flags::GetItemPictogramStencil));
    TapIcon(Items::Screwdriver, 0);
    Engine::Audio::ClearPlayed();
    Tap(sign);
    EXPECT_TRUE(Model().GetFlag(Flags::GetItemPictogramStencil));
    EXPECT_EQ(Count(Items::PictogramStencil), 1);
    EXPECT_EQ(Count(Items::Screwdriver), c.screwdriversLeft);
    EXPECT_TRUE(Said("get.item.pictogram_stencil"));
    EXPECT_FALSE(Shown(sign));
    EXPECT_EQ(PaintTest::TimesPlayed("Screw"), 1);
    EXPECT_EQ(PaintTest::TimesPlayed("Get"), 0) << "unscrewing is its own sound";
  }
}

// The green room, the exit sign and the crayon close-ups, left by their step and shown again, look
// the same after the game is continued. The pictures are saved as PNG (kept for a person to look at
// with KEEP_TEST_FILES set).
TEST_F(GreenRoom, TheFacesAndCloseUpsLookTheSameAfterContinue) {
  const std::string door = std::string(ROOM) + "Door/" + NMDoor::doorRect;
  const std::string boxIcon = "Canvas/Stage/InventoryBar/ItemBox/ItemSlot4/CrayonBox/Button";
  const std::string crayonsIcon = "Canvas/Stage/InventoryBar/ItemBox/ItemSlot3/Crayons/Button";
  struct Case {
    const char* name;
    Saved before;
    std::vector<std::string> step;  // played up to what is looked at
    std::vector<std::string> show;  // after Continue, the way back to it
  } cases[] = {
      {"green room open",
       {{Flags::DoorPaintedGreen, Flags::PutItemCrayons, Flags::CrayonInputUnlocked}, {}, DoorPaintState::GREEN},
       {door},
       {door}},
      {"green room emptied",
       {{Flags::DoorPaintedGreen, Flags::PutItemCrayons, Flags::CrayonInputUnlocked}, {}, DoorPaintState::GREEN},
       {door, std::string(ROOM) + "SubRoomGreen/" + NMSubRoomGreen::screwdriver},
       {door}},
      {"crayon box filled",
       {{Flags::GetItemCrayonBox, Flags::GetItemCrayons}, {{Items::CrayonBox, 1}, {Items::Crayons, 1}}},
       {boxIcon, boxIcon, crayonsIcon, std::string(ITEMS) + "CrayonBox/" + NMCrayonBox::slotRect, CLOSE, boxIcon,
        boxIcon},
       {boxIcon, boxIcon}},
      {"crayons",
       {{Flags::GetItemCrayons}, {{Items::Crayons, 1}}},
       {crayonsIcon, crayonsIcon},
       {crayonsIcon, crayonsIcon}},
  };
  Engine::Renderer renderer;
  RegisterPaintFadeMaterial(renderer.Materials());
  Engine::TempDir folder("karv-green-room");
  auto picture = [&](const std::string& name) {
    renderer.Render();
    EXPECT_TRUE(renderer.SavePng((folder / (name + ".png")).string()));
    // The caption band (stage rows 855 to 1000) closes on real time, which the virtual clock does
    // not pass: left out.
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < renderer.Height(); ++y) {
      if (y >= 855 && y <= 1000) continue;
      const std::uint8_t* row = renderer.Pixels() + static_cast<std::ptrdiff_t>(renderer.Stride()) * y;
      rows.insert(rows.end(), row, row + renderer.Stride());
    }
    return rows;
  };
  auto play = [&](const std::vector<std::string>& taps) {
    for (const std::string& tap : taps) {
      Tap(tap);
      stage.RunFor(0.7);
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Continue(c.before);
    play(c.step);
    const auto played = picture(std::string(c.name) + "_played");
    Restart();
    play(c.show);
    EXPECT_TRUE(played == picture(std::string(c.name) + "_continued"));
  }
  // The exit sign, before and after it comes off; once it is off the wall face no longer leads to
  // its close-up, so the close-up is shown directly.
  for (bool off : {false, true}) {
    SCOPED_TRACE(off ? "sign off" : "sign on");
    Saved saved{{Flags::GetItemScrewdriver}, {{Items::Screwdriver, 1}}, DoorPaintState::GREEN};
    if (off) saved.flags.push_back(Flags::GetItemPictogramStencil);
    Continue(saved);
    Model().MoveFace(Faces::WallPictogram);
    stage.RunFor(0.3);
    const auto first = picture(off ? "sign_off" : "sign_on");
    Restart();
    Model().MoveFace(Faces::WallPictogram);
    stage.RunFor(0.3);
    EXPECT_TRUE(first == picture(off ? "sign_off_continued" : "sign_on_continued"));
    EXPECT_EQ(Shown(std::string(ROOM) + "WallPictogram/" + NMWallPictogram::wallPictogram), !off);
  }
}

}  // namespace
