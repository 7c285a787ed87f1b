// The four walls and the wall shelf played through taps on the room scene, on the virtual clock: the
// ring of walls, the ways into the close-ups, the bucket box from its lock to the red paint, the
// other boxes of the shelf, and the lock fronts that disappear once their locks are open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "karv/state/RoomModel.h"
#include "karv/services/DisplayManager.h"
#include "karv/settings/GameSettings.h"
#include "karv/services/TextAssetManager.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/faces/FaceDesk.h"
#include "tests/karv/testing/PastTheTitle.h"
#include "tests/rooms/paint/PaintRoom.h"

namespace {

using namespace Paint;

// Prefixes of scene paths. A face's name, a slash and a path of its table follow the first, as in
// "Canvas/Stage/RoomView/Closet/" and then NMCloset::closetRect; a button's name follows the
// second directly.
const std::string ROOM = "Canvas/Stage/RoomView/";
const std::string BUTTONS = "Canvas/Stage/RoomButtons/";

class Walls : public ::testing::Test {
 protected:
  // Brings each test to the same start: a new game, two frames run and the tutorial closed. A
  // failed ASSERT in here keeps the test body from running, so the bodies use the model without
  // checking it for null.
  void SetUp() override {
    KarvTest::PassTheTitle();
    // Global setting, so it is set for each test and not left to what an earlier one chose; it
    // must be in place before the scene loads.
    Karv::GameSettings::load = false;
    ASSERT_TRUE(stage.LoadScene("Main"));
    stage.RunFrames(2);
    model = PaintTest::LoadedModel();
    ASSERT_NE(model, nullptr);
    // The tutorial covers the room on a new game.
    ASSERT_TRUE(stage.Tap("Canvas/Stage/Tutorial/Close")) << stage.Error();
    // The clock is virtual: this advances the game by half a second after the tutorial's closing
    // tap, before the test makes its own taps.
    stage.RunFor(0.5);
  }

  // Puts the room on a face as a precondition; the faces under test are then played by taps.
  void Show(Faces face) {
    // Goes straight to the model, so it reaches a face from any other one, whether or not a tap
    // would lead there.
    model->MoveFace(face);
    stage.RunFrames(1);
  }
  const std::string& Face() const { return model->currentFace.GetValue(); }

  // Taps an object of a face (a path of its object-path table).
  void TapOn(Faces face, const std::string& path) {
    // A failing ASSERT returns from this helper only and the calling test goes on, so the first
    // failure reported is the one to read. ASSERT also requires the helper to return void.
    ASSERT_TRUE(stage.Tap(ROOM + Karv::NameOf(face) + "/" + path)) << path << ": " << stage.Error();
    stage.RunFrames(1);
  }
  void TapButton(const std::string& button) {
    ASSERT_TRUE(stage.Tap(BUTTONS + button)) << button << ": " << stage.Error();
    stage.RunFrames(1);
  }
  bool Active(Faces face, const std::string& path) const {
    // A path that is not found is a failure in its own right, so a mistyped path cannot slip
    // through an EXPECT_FALSE on the result. An object under a hidden parent counts as not active,
    // even if it is switched on itself.
    Engine::SceneObject* object = Engine::Headless::Find(ROOM + Karv::NameOf(face) + "/" + path);
    EXPECT_NE(object, nullptr) << path;
    return object && object->ActiveInHierarchy();
  }
  // The sounds played since the last call.
  static std::vector<std::string> Played() {
    // Copies the names and then empties the engine's record. Tests therefore also call this and
    // drop the result, just to forget earlier sounds before the step they check.
    std::vector<std::string> names;
    for (const auto& record : Engine::Audio::Played()) names.push_back(record.clip);
    Engine::Audio::ClearPlayed();
    return names;
  }
  static bool Has(const std::vector<std::string>& sounds, const std::string& name) {
    return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
  }
  // With PAINT_SHOTS set to a folder, the face as drawn now goes there (for looking at the art).
  static void Shot(const std::string& name) {
    // Without the variable nothing is drawn at all. With it, no frame is run either, so a picture
    // in the middle of an animation does not shift the times the test checks.
    const char* folder = std::getenv("PAINT_SHOTS");
    if (!folder) return;
    Engine::Renderer renderer;
    renderer.Render();
    EXPECT_TRUE(renderer.SavePng(std::string(folder) + "/" + name + ".png"));
  }

  // The order matters: the asset folder is set before the stage exists and given back only after
  // the stage is destroyed. The model pointer is filled in SetUp and owns nothing.
  PaintTest::GameAssets assets;
  Engine::Headless stage;
  Karv::RoomModel* model = nullptr;
};

TEST_F(Walls, TheArrowsTurnRoundTheRingOfWalls) {
  struct Turn {
    Faces from;
    const char* button;
    std::vector<Faces> faces;
  };
  for (const Turn& turn :
       {Turn{Faces::WallExit, "LeftButton", {Faces::Closet, Faces::Desk, Faces::Shelf, Faces::Door}},
        Turn{Faces::Shelf, "RightButton", {Faces::Desk, Faces::Closet, Faces::WallExit, Faces::Door}}}) {
    Show(turn.from);
    for (Faces expected : turn.faces) {
      SCOPED_TRACE(Face() + " " + turn.button);
      TapButton(turn.button);
      EXPECT_EQ(Face(), Karv::NameOf(expected));
    }
  }
  // The walls are no close-ups: no back button on any of them. Only the desk, whose air conditioner
  // animates, asks for the high frame rate.
  for (Faces wall : {Faces::WallExit, Faces::Closet, Faces::Desk, Faces::Shelf}) {
    Show(wall);
    Shot("face_" + Karv::NameOf(wall));
    EXPECT_FALSE(Engine::Headless::Find(BUTTONS + "BackButton")->ActiveInHierarchy()) << Karv::NameOf(wall);
    EXPECT_EQ(Engine::Time::TargetFrameRate(),
              wall == Faces::Desk ? Karv::DisplayManager::HIGH_FRAME_RATE : Karv::DisplayManager::LOW_FRAME_RATE)
        << Karv::NameOf(wall);
  }
}

TEST_F(Walls, EachWallLeadsIntoItsCloseUps) {
  struct Way {
    Faces wall;
    const char* path;
    Faces closeUp;
  };
  for (const Way& way :
       {Way{Faces::WallExit, NMWallExit::pictogramRect, Faces::WallPictogram},
        Way{Faces::WallExit, NMWallExit::colorPanelRect, Faces::ColorPanel},
        Way{Faces::Closet, NMCloset::wallShelfRect, Faces::WallShelf},
        Way{Faces::Desk, NMDesk::deskRect, Faces::DeskZoom}, Way{Faces::Shelf, NMShelf::bucketRect, Faces::Bucket},
        Way{Faces::Shelf, NMShelf::boxShelfRect, Faces::BoxShelf},
        Way{Faces::Shelf, NMShelf::doorPanelRect, Faces::DoorPanel}}) {
    SCOPED_TRACE(way.path);
    Show(way.wall);
    TapOn(way.wall, way.path);
    EXPECT_EQ(Face(), Karv::NameOf(way.closeUp));
  }
  // The wall shelf's back button returns to the closet wall.
  Show(Faces::Closet);
  TapOn(Faces::Closet, NMCloset::wallShelfRect);
  TapButton("BackButton");
  EXPECT_EQ(Face(), "Closet");
}

// Viewing an item and owning it are separate in the model: the tap sets itemViewed while the count
// of the remote stays at 0.
TEST_F(Walls, TheRemoteOnTheDeskWallOpensItsCloseUpWithoutEnteringTheInventory) {
  Show(Faces::Desk);
  TapOn(Faces::Desk, NMDesk::remoteRect);
  EXPECT_EQ(model->itemViewed.GetValue(), "Remote");
  EXPECT_EQ(model->GetItemCount(Items::Remote), 0);
}

TEST_F(Walls, TheLockedClosetShowsItsLockAndTheOpenedOneSwingsOpen) {
  Show(Faces::Closet);
  TapOn(Faces::Closet, NMCloset::closetRect);
  EXPECT_EQ(Face(), "ColorSampleInput");
  EXPECT_EQ(model->currentMessage.GetValue(), Karv::TextAssetManager::GetMessage("locked1"));

  // Unlocked away from the panel (the panel's own opening is its test's), the closet stands shut.
  Show(Faces::Closet);
  model->SetFlag(Flags::ColorSampleInputUnlocked);
  stage.RunFor(1.5);
  EXPECT_EQ(Face(), "Closet");
  EXPECT_FALSE(Active(Faces::Closet, NMCloset::closetOpened));
  Played();
  TapOn(Faces::Closet, NMCloset::closetRect);
  EXPECT_TRUE(Active(Faces::Closet, NMCloset::closetOpened));
  EXPECT_TRUE(Has(Played(), "OpenBox"));
  Shot("closet_opening");
  // Input waits for the closet to finish opening.
  stage.Tap(BUTTONS + "LeftButton");
  EXPECT_EQ(Face(), "Closet");
  stage.RunFor(0.5);
  EXPECT_EQ(Face(), "ClosetOpened");
  // Shown again, the closet wall is closed.
  TapButton("BackButton");
  EXPECT_EQ(Face(), "Closet");
  EXPECT_FALSE(Active(Faces::Closet, NMCloset::closetOpened));
}

TEST_F(Walls, TheBucketBoxOpensWithItsLockAndGivesTheRedPaint) {
  model->SetFlag(Flags::GetItemPalette);
  Show(Faces::Closet);
  TapOn(Faces::Closet, NMCloset::wallShelfRect);
  ASSERT_EQ(Face(), "WallShelf");
  Shot("face_WallShelf");
  TapOn(Faces::WallShelf, NMWallShelf::bucketInputRect);
  EXPECT_EQ(model->inputViewed.GetValue(), "BucketInput");
  EXPECT_FALSE(Active(Faces::WallShelf, NMWallShelf::bucketInputOpened));

  // The lock behind its view accepts the code.
  Played();
  model->SetFlag(Flags::BucketInputUnlocked);
  stage.RunFor(0.45);
  EXPECT_EQ(model->inputViewed.GetValue(), "BucketInput");
  stage.RunFor(0.1);
  EXPECT_EQ(model->inputViewed.GetValue(), "");
  EXPECT_EQ(Played(), std::vector<std::string>{"Accept"});
  EXPECT_FALSE(Active(Faces::WallShelf, NMWallShelf::bucketInputOpened));
  stage.RunFor(0.5);
  EXPECT_TRUE(Active(Faces::WallShelf, NMWallShelf::bucketInputOpened));
  EXPECT_FALSE(Active(Faces::WallShelf, NMWallShelf::bucketInputRect));
  EXPECT_FALSE(Active(Faces::WallShelf, NMWallShelf::bucketInputDisplay));
  EXPECT_EQ(Played(), std::vector<std::string>{"OpenBox"});
  Shot("wall_shelf_bucket_open");

  TapOn(Faces::WallShelf, NMWallShelf::redPaint);
  EXPECT_EQ(model->GetItemCount(Items::RedPaint), 1);
  EXPECT_TRUE(model->GetFlag(Flags::GetItemRedPaint));
  EXPECT_FALSE(Active(Faces::WallShelf, NMWallShelf::redPaint));
  EXPECT_EQ(Played(), std::vector<std::string>{"Get"});
  EXPECT_EQ(model->currentMessage.GetValue(), Karv::TextAssetManager::GetMessage("get.item.red_paint"));
  // Nothing left to take: a second tap on the empty box gives nothing more.
  EXPECT_FALSE(stage.Tap(ROOM + "WallShelf/" + NMWallShelf::redPaint));
  EXPECT_EQ(model->GetItemCount(Items::RedPaint), 1);

  // Shown again, the shelf still has the box open, as a continued game shows it.
  TapButton("BackButton");
  TapOn(Faces::Closet, NMCloset::wallShelfRect);
  EXPECT_TRUE(Active(Faces::WallShelf, NMWallShelf::bucketInputOpened));
  EXPECT_FALSE(Active(Faces::WallShelf, NMWallShelf::bucketInputRect));
}

TEST_F(Walls, LockedBoxesOfTheShelfOpenTheirOwnLocks) {
  Show(Faces::WallShelf);
  struct Box {
    const char* rect;
    const char* lock;
  };
  for (const Box& box :
       {Box{NMWallShelf::paletteInputRect, "PaletteInput"}, Box{NMWallShelf::brushInputRect, "BrushInput"},
        Box{NMWallShelf::stencilInputRect, "StencilInput"}}) {
    TapOn(Faces::WallShelf, box.rect);
    EXPECT_EQ(model->inputViewed.GetValue(), box.lock);
    model->ShowInputView("");
    stage.RunFrames(1);
  }
}

TEST_F(Walls, EachLockUsesUpItsCluesAndItsBoxStandsOpenBesideTheOthers) {
  struct Lock {
    const char* rect;
    const char* opened;
    const char* view;
    Flags unlocked;
    std::vector<std::pair<Items, Flags>> clues;
  };
  const std::vector<Lock> locks{
      {NMWallShelf::paletteInputRect,
       NMWallShelf::paletteInputOpened,
       "PaletteInput",
       Flags::PaletteInputUnlocked,
       {{Items::PaletteWashed, Flags::GetItemPaletteWashed}}},
      {NMWallShelf::stencilInputRect,
       NMWallShelf::stencilInputOpened,
       "StencilInput",
       Flags::StencilInputUnlocked,
       {{Items::Stencil, Flags::GetItemStencil}, {Items::StencilHint, Flags::GetItemStencilHint}}},
      {NMWallShelf::brushInputRect,
       NMWallShelf::brushInputOpened,
       "BrushInput",
       Flags::BrushInputUnlocked,
       {{Items::BrushHint, Flags::GetItemBrushHint}}},
  };
  Show(Faces::WallShelf);
  std::vector<const char*> openBefore;
  for (const Lock& lock : locks) {
    SCOPED_TRACE(lock.view);
    for (const auto& [item, flag] : lock.clues) model->GetItem(item, flag, "", true);
    TapOn(Faces::WallShelf, lock.rect);
    ASSERT_EQ(model->inputViewed.GetValue(), lock.view);
    model->SetFlag(lock.unlocked);
    for (const auto& clue : lock.clues) EXPECT_EQ(model->GetItemCount(clue.first), 0);
    stage.RunFor(1.05);
    EXPECT_EQ(model->inputViewed.GetValue(), "");
    EXPECT_TRUE(Active(Faces::WallShelf, lock.opened));
    for (const char* opened : openBefore) EXPECT_TRUE(Active(Faces::WallShelf, opened)) << opened;
    openBefore.push_back(lock.opened);
  }
  Shot("wall_shelf_three_open");
  // Shown again, every open lock's box stands open.
  TapButton("BackButton");
  TapOn(Faces::Closet, NMCloset::wallShelfRect);
  for (const char* opened : openBefore) EXPECT_TRUE(Active(Faces::WallShelf, opened)) << opened;
  TapOn(Faces::WallShelf, NMWallShelf::crayons);
  EXPECT_EQ(model->GetItemCount(Items::Crayons), 1);
  TapOn(Faces::WallShelf, NMWallShelf::temperaturePaint);
  EXPECT_EQ(model->GetItemCount(Items::TemperaturePaint), 1);
}

// Only the stencil is in the inventory when the lock opens. It is used up, and the count of the
// hint must stay at 0 and not fall below it.
TEST_F(Walls, AClueNeverPickedUpIsNotTakenAway) {
  // The stencil lock can be solved from the sprayed paper without the stencil hint in hand.
  model->GetItem(Items::Stencil, Flags::GetItemStencil, "", true);
  Show(Faces::WallShelf);
  TapOn(Faces::WallShelf, NMWallShelf::stencilInputRect);
  model->SetFlag(Flags::StencilInputUnlocked);
  stage.RunFor(1.05);
  EXPECT_EQ(model->GetItemCount(Items::Stencil), 0);
  EXPECT_EQ(model->GetItemCount(Items::StencilHint), 0);
  EXPECT_TRUE(Active(Faces::WallShelf, NMWallShelf::stencilInputOpened));
}

TEST_F(Walls, TheInnerBoxOfTheBrushBoxWaitsForTheStainedKey) {
  model->SetFlag(Flags::BrushInputUnlocked, true, false);
  // Its lock open, the brush box stands open whenever the shelf is shown.
  Show(Faces::WallShelf);
  ASSERT_TRUE(Active(Faces::WallShelf, NMWallShelf::brushInputOpened));
  EXPECT_FALSE(Active(Faces::WallShelf, NMWallShelf::colorWaterInput2Rect));

  TapOn(Faces::WallShelf, NMWallShelf::drawerKeyStained);
  EXPECT_EQ(model->GetItemCount(Items::DrawerKeyStained), 1);
  // The brush box stays open and the inner box can now be tapped.
  EXPECT_TRUE(Active(Faces::WallShelf, NMWallShelf::brushInputOpened));
  ASSERT_TRUE(Active(Faces::WallShelf, NMWallShelf::colorWaterInput2Rect));
  TapOn(Faces::WallShelf, NMWallShelf::colorWaterInput2Rect);
  EXPECT_EQ(model->inputViewed.GetValue(), "ColorWaterInput2");

  model->SetFlag(Flags::ColorWaterInput2Unlocked);
  stage.RunFor(1.1);
  EXPECT_TRUE(Active(Faces::WallShelf, NMWallShelf::brushInputOpened));
  EXPECT_TRUE(Active(Faces::WallShelf, NMWallShelf::colorWaterInput2Opened));
  EXPECT_FALSE(Active(Faces::WallShelf, NMWallShelf::colorWaterInput2Display));
  Shot("wall_shelf_inner_open");
  TapOn(Faces::WallShelf, NMWallShelf::stencilHint);
  EXPECT_EQ(model->GetItemCount(Items::StencilHint), 1);

  // Shown again, both boxes stand open as they were left.
  TapButton("BackButton");
  TapOn(Faces::Closet, NMCloset::wallShelfRect);
  EXPECT_TRUE(Active(Faces::WallShelf, NMWallShelf::brushInputOpened));
  EXPECT_TRUE(Active(Faces::WallShelf, NMWallShelf::colorWaterInput2Opened));
  EXPECT_FALSE(Active(Faces::WallShelf, NMWallShelf::colorWaterInput2Rect));
}

TEST_F(Walls, ObjectsFollowTheirFlags) {
  struct Binding {
    Faces face;
    const char* path;
    Flags flag;
    bool shownOnceSet;
  };
  const std::vector<Binding> bindings{
      {Faces::WallExit, NMWallExit::pictogramStencil, Flags::GetItemPictogramStencil, false},
      {Faces::WallExit, NMWallExit::pictogramRect, Flags::GetItemPictogramStencil, false},
      {Faces::WallExit, NMWallExit::colorPanelRect, Flags::FluorescenceInputUnlocked, false},
      {Faces::Closet, NMCloset::bucketInputDisplay, Flags::BucketInputUnlocked, false},
      {Faces::Closet, NMCloset::paletteInputDisplay, Flags::PaletteInputUnlocked, false},
      {Faces::Closet, NMCloset::brushInputDisplay, Flags::BrushInputUnlocked, false},
      {Faces::Closet, NMCloset::stencilInputDisplay, Flags::StencilInputUnlocked, false},
      {Faces::Closet, NMCloset::colorSampleInputDisplay, Flags::ColorSampleInputUnlocked, false},
      {Faces::Closet, NMCloset::wallShelfRect, Flags::GetItemCrayons, false},
      {Faces::Desk, NMDesk::airConditionerOn, Flags::AirConditionerPowerOn, true},
      {Faces::Desk, NMDesk::colorWaterInput1Display, Flags::ColorWaterInput1Unlocked, false},
      {Faces::Desk, NMDesk::sprayRemoved, Flags::GetItemWhiteSpray, true},
      {Faces::Desk, NMDesk::deskRect, Flags::GetItemWhiteSpray, false},
      // The remote's wall rectangle follows three flags: RemoteAndBrush tests it.
      {Faces::Shelf, NMShelf::bucketRect, Flags::BucketInputUnlocked, false},
      {Faces::Shelf, NMShelf::boxShelfRect, Flags::GetItemLightSwitch, false},
      {Faces::Shelf, NMShelf::historyInputDisplay, Flags::HistoryInputUnlocked, false},
      {Faces::Shelf, NMShelf::tabletPenInputDisplay, Flags::TabletPenInputUnlocked, false},
      {Faces::WallShelf, NMWallShelf::paletteInputDisplay, Flags::PaletteInputUnlocked, false},
      {Faces::WallShelf, NMWallShelf::brushInputDisplay, Flags::BrushInputUnlocked, false},
      {Faces::WallShelf, NMWallShelf::stencilInputDisplay, Flags::StencilInputUnlocked, false},
  };
  for (const Binding& b : bindings) {
    Show(b.face);
    EXPECT_EQ(Active(b.face, b.path), !b.shownOnceSet) << b.path;
  }
  // Set without notifying, so that no face reacts with an animation; the bindings follow anyway.
  for (const Binding& b : bindings) model->SetFlag(b.flag, true, false);
  for (const Binding& b : bindings) {
    Show(b.face);
    EXPECT_EQ(Active(b.face, b.path), b.shownOnceSet) << b.path;
  }
}

TEST_F(Walls, TheClosetDoorStaysTappableUntilTheWashedKeyHasOpenedTheInnerBox) {
  Show(Faces::Closet);
  // Having the key is not enough to take the tap area away; it goes when the inner box's flag is
  // set as well. No frame is run in between, so the change must follow the flag at once.
  model->SetFlag(Flags::GetItemDrawerKey, true, false);
  EXPECT_TRUE(Active(Faces::Closet, NMCloset::closetRect));
  model->SetFlag(Flags::ColorWaterInput2Unlocked, true, false);
  EXPECT_FALSE(Active(Faces::Closet, NMCloset::closetRect));
}

TEST_F(Walls, TheBrushHintCardFallsFromTheAirConditionerOntoTheDesk) {
  Show(Faces::Desk);
  auto* desk = Engine::Headless::Find(ROOM + "Desk")->GetComponent<FaceDesk>();
  ASSERT_NE(desk, nullptr);
  Engine::SceneObject* pivot = Engine::Headless::Find(ROOM + "Desk/" + NMDesk::brushHintFallingPivot);
  // Read before the animation starts, as the place where the card has to come to rest.
  const Engine::Vector2 target =
      Engine::Headless::Find(ROOM + "Desk/" + NMDesk::brushHintFallingTarget)->Rect().AnchoredPosition();
  // The card must begin somewhere else, or the comparison at the end would hold without any fall.
  ASSERT_NE(pivot->Rect().AnchoredPosition(), target);
  // The remote's gadget switches the power on and plays the face's animation.
  model->SetFlag(Flags::AirConditionerPowerOn);
  Played();
  desk->PlayAirConditionerOn();
  // The flag is already set, yet the running air conditioner is not shown at once: the animation
  // holds it back, and the card with it.
  EXPECT_FALSE(Active(Faces::Desk, NMDesk::airConditionerOn));
  EXPECT_FALSE(Active(Faces::Desk, NMDesk::brushHint));
  // Counted from the start of the animation: at 0.55 s the air conditioner runs and has been
  // heard, at 0.85 s the card is falling, and by 2.35 s it lies on the desk.
  stage.RunFor(0.55);
  EXPECT_TRUE(Active(Faces::Desk, NMDesk::airConditionerOn));
  EXPECT_EQ(Played(), std::vector<std::string>{"AirConditioner"});
  stage.RunFor(0.3);
  EXPECT_TRUE(Active(Faces::Desk, NMDesk::brushHintFallingPivot));
  Shot("desk_card_falling");
  stage.RunFor(1.5);
  // The falling card and the lying one are two objects. At the end the first is hidden at the
  // target's position and the second takes its place.
  EXPECT_FALSE(Active(Faces::Desk, NMDesk::brushHintFallingPivot));
  EXPECT_TRUE(Active(Faces::Desk, NMDesk::brushHint));
  EXPECT_EQ(pivot->Rect().AnchoredPosition(), target);
  // The list was emptied at 0.55 s, so this is the only sound since then, and the air
  // conditioner's is not repeated.
  EXPECT_EQ(Played(), std::vector<std::string>{"Card"});
  EXPECT_EQ(model->currentMessage.GetValue(), Karv::TextAssetManager::GetMessage("desk.air_conditioner_on"));
  Shot("desk_air_conditioner_on");

  // Shown again, the card lies on the desk and does not fall again.
  Show(Faces::Shelf);
  // Leaving the wall and coming back draws the desk from its flags alone, without the animation.
  Show(Faces::Desk);
  EXPECT_FALSE(Active(Faces::Desk, NMDesk::brushHintFallingPivot));
  EXPECT_TRUE(Active(Faces::Desk, NMDesk::brushHint));
  // Once the card has been taken, it disappears with its flag, without the wall being shown again.
  model->SetFlag(Flags::GetItemBrushHint, true, false);
  EXPECT_FALSE(Active(Faces::Desk, NMDesk::brushHint));
}

}  // namespace
