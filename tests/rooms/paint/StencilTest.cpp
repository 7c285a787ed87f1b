// The stencil stand on the desk, the spray can's close-up and the stencil lock, played in the room
// scene through taps on the virtual clock: spraying the bare sheet and through the stencil in a turn,
// what the sheet keeps and what the desk and its close-up copy, the can unscrewed, the lock's keys,
// and the stand drawn the same after a restart with Continue.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/testing/TempDir.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "karv/services/TextAssetManager.h"
#include "karv/settings/GameSettings.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/inputs/StencilInput.h"
#include "tests/karv/testing/PastTheTitle.h"
#include "tests/rooms/paint/PaintRoom.h"

namespace {

using namespace Paint;
using Engine::Headless;

const std::string STAGE = "Canvas/Stage/";
const std::string ROOM = STAGE + "RoomView/";
const std::string STAND = ROOM + "DeskStencil/";
const std::string LOCK = STAGE + "InputView/StencilInput/";
// The stencil laid with its cut corner bottom left: the turn that sprays the lock's code.
constexpr int RIGHT_TURN = 3;
// The spray without a stencil.
constexpr int SPRAY_ONLY = 4;

// The spray arrangement `index` of the paper on `face` ("Desk/", "DeskZoom/", "DeskStencil/").
std::string Arrange(const std::string& face, int index) {
  return ROOM + face + "StencilPaper/StencilArrange" + std::to_string(index) + "/SprayShape";
}

bool Shown(const std::string& path) {
  Engine::SceneObject* object = Headless::Find(path);
  EXPECT_NE(object, nullptr) << path;
  return object && object->ActiveInHierarchy();
}

// Which arrangements show paint on a face (shown or not), as a row of five.
std::vector<bool> Painted(const std::string& face) {
  std::vector<bool> painted;
  for (int i = 0; i < 5; ++i) {
    Engine::SceneObject* shape = Headless::Find(Arrange(face, i));
    EXPECT_NE(shape, nullptr) << Arrange(face, i);
    painted.push_back(shape && shape->ActiveSelf());
  }
  return painted;
}

const std::vector<bool> CLEAN(5, false);
std::vector<bool> Only(int index) {
  std::vector<bool> row(5, false);
  row[static_cast<std::size_t>(index)] = true;
  return row;
}

struct PaintStencil : ::testing::Test {
  PaintTest::GameAssets assets;
  Headless stage;
  Karv::RoomModel* model = nullptr;

  void SetUp() override {
    KarvTest::PassTheTitle();
    ASSERT_TRUE(PaintTest::LoadRoomScene(stage, false));
    model = PaintTest::LoadedModel();
    ASSERT_NE(model, nullptr);
    model->tutorialVisible.SetValue(false);
    stage.RunFor(0.5);
    Engine::Audio::ClearPlayed();
  }
  void TearDown() override { Karv::GameSettings::load = false; }

  void Tap(const std::string& path) { ASSERT_TRUE(stage.Tap(path)) << path << ": " << stage.Error(); }
  void Give(Items item, Flags flag) { model->GetItem(item, flag, "", true); }
  void Select(Items item) {
    const auto& data = model->roomConfiguration.itemData.at(static_cast<std::size_t>(item));
    Tap(STAGE + "InventoryBar/ItemBox/ItemSlot" + std::to_string(data.slot) + "/" + Karv::NameOf(item));
    ASSERT_TRUE(model->IsItemSelected(item));
  }
  // From the desk wall through its close-up to the stand, as the player walks there.
  void EnterStand() {
    model->MoveFace(Faces::Desk);
    stage.RunFor(0.3);
    Tap(ROOM + "Desk/" + NMDesk::deskRect);
    stage.RunFor(0.3);
    Tap(ROOM + "DeskZoom/" + NMDeskZoom::deskStencilRect);
    stage.RunFor(0.3);
    ASSERT_EQ(model->currentFace.GetValue(), "DeskStencil");
  }
  void Back() {
    Tap(STAGE + "RoomButtons/BackButton");
    stage.RunFor(0.3);
  }
  // With the stencil held: the chooser, then the turn.
  void SprayThroughStencil(int turn) {
    // A second tap on the held stencil's icon would open its close-up.
    if (!model->IsItemSelected(Items::Stencil)) Select(Items::Stencil);
    Tap(STAND + NMDeskStencil::stencilRect);
    ASSERT_TRUE(Shown(STAND + NMDeskStencil::selectRotation));
    Tap(STAND + NMDeskStencil::selectRotation + "/Buttons/StencilRotationButton" + std::to_string(turn));
    stage.RunFor(1.6);
  }
  std::string Said() const { return model->currentMessage.GetValue(); }
  static std::string TextOf(const std::string& path) {
    Engine::SceneObject* object = Headless::Find(path);
    auto* text = object ? object->GetComponent<Engine::Text>() : nullptr;
    return text ? text->GetText() : "?";
  }
  static std::string Message(const std::string& key) { return Karv::TextAssetManager::GetMessage(key); }
};

TEST_F(PaintStencil, TheBareSheetSprayedBeforeTheStencilIsFoundIsWipedOnLeaving) {
  EnterStand();
  EXPECT_FALSE(Shown(STAND + NMDeskStencil::resetLabel)) << "nothing to wipe yet";
  Tap(STAND + NMDeskStencil::stencilRect);
  stage.RunFor(0.1);
  EXPECT_TRUE(Shown(STAND + NMDeskStencil::sprayUsed)) << "no stencil to lay: the can sprays at once";
  EXPECT_FALSE(Shown(STAND + NMDeskStencil::sprayPlaced));
  stage.RunFor(1.2);
  EXPECT_EQ(Painted("DeskStencil/"), Only(SPRAY_ONLY));
  EXPECT_EQ(Said(), Message(MessageKey::desk_spray));
  EXPECT_EQ(PaintTest::TimesPlayed("Spray"), 1);
  EXPECT_EQ(PaintTest::TimesPlayed("Put"), 0) << "no stencil was laid";
  EXPECT_TRUE(Shown(STAND + NMDeskStencil::resetLabel));
  EXPECT_TRUE(Shown(STAND + NMDeskStencil::sprayPlaced));
  EXPECT_FALSE(Shown(STAND + NMDeskStencil::sprayUsed));
  EXPECT_FALSE(model->GetFlag(Flags::StencilHintShown)) << "the stencil has not been found";

  // A sprayed sheet takes no second plain spray.
  Tap(STAND + NMDeskStencil::stencilRect);
  stage.RunFor(1.2);
  EXPECT_EQ(PaintTest::TimesPlayed("Spray"), 1);

  Back();
  EXPECT_EQ(Painted("DeskZoom/"), CLEAN) << "leaving wiped the sheet";
  Tap(ROOM + "DeskZoom/" + NMDeskZoom::deskStencilRect);
  stage.RunFor(0.3);
  EXPECT_EQ(Painted("DeskStencil/"), CLEAN);
  EXPECT_FALSE(Shown(STAND + NMDeskStencil::resetLabel));
  EXPECT_EQ(model->GetCustom(CustomFlags::StencilSprayPainted), 0);
}

TEST_F(PaintStencil, TheStencilSprayedInATurnSetsTheHintAndTheDeskFacesShowTheSameSheetUntilReset) {
  Give(Items::Stencil, Flags::GetItemStencil);
  EnterStand();
  // The chooser opens from the paper and from the can alike; a tap beside its buttons shuts it.
  Select(Items::Stencil);
  Tap(STAND + NMDeskStencil::sprayRect);
  ASSERT_TRUE(Shown(STAND + NMDeskStencil::selectRotation));
  EXPECT_EQ(model->currentFace.GetValue(), "DeskStencil") << "the can's close-up is not entered";
  EXPECT_EQ(TextOf(STAND + NMDeskStencil::label), Message(MessageKey::desk_stencil_select_rotation));
  // Near the dimmed face's corner, beside the card.
  const Engine::Rect dim = Engine::Input::VisibleRect(*Headless::Find(STAND + NMDeskStencil::selectRotation));
  ASSERT_TRUE(stage.TapAt({dim.x + 20, dim.y + 20})) << stage.Error();
  EXPECT_FALSE(Shown(STAND + NMDeskStencil::selectRotation));

  SprayThroughStencil(RIGHT_TURN);
  EXPECT_FALSE(Shown(STAND + NMDeskStencil::selectRotation)) << "a choice closes the chooser";
  EXPECT_TRUE(model->GetFlag(Flags::StencilHintShown));
  EXPECT_EQ(Said(), Message(MessageKey::desk_stencil_spray));
  EXPECT_EQ(PaintTest::TimesPlayed("Put"), 1);
  EXPECT_EQ(PaintTest::TimesPlayed("Spray"), 1);
  EXPECT_EQ(Painted("DeskStencil/"), Only(RIGHT_TURN));
  EXPECT_FALSE(Shown(STAND + "StencilPaper/StencilArrange3/Stencil")) << "the stencil is lifted off";
  EXPECT_EQ(model->GetItemCount(Items::Stencil), 1) << "the stencil is kept";

  // Another turn adds its paint over the first.
  SprayThroughStencil(0);
  EXPECT_EQ(Painted("DeskStencil/"), (std::vector<bool>{true, false, false, true, false}));

  // Left and shown again, the sheet stays, and the desk and its close-up show the same paint.
  Back();
  EXPECT_EQ(Painted("DeskZoom/"), Painted("DeskStencil/"));
  Back();
  EXPECT_EQ(Painted("Desk/"), Painted("DeskStencil/"));
  Tap(ROOM + "Desk/" + NMDesk::deskRect);
  stage.RunFor(0.3);
  Tap(ROOM + "DeskZoom/" + NMDeskZoom::deskStencilRect);
  stage.RunFor(0.3);
  EXPECT_EQ(Painted("DeskStencil/"), (std::vector<bool>{true, false, false, true, false}));

  Tap(STAND + NMDeskStencil::resetLabel);
  EXPECT_EQ(Painted("DeskStencil/"), CLEAN);
  EXPECT_FALSE(Shown(STAND + NMDeskStencil::resetLabel));
  Back();
  EXPECT_EQ(Painted("DeskZoom/"), CLEAN);
}

TEST_F(PaintStencil, LayingTheStencilOnASheetSprayedAllOverWipesItFirst) {
  Give(Items::Stencil, Flags::GetItemStencil);
  EnterStand();
  Tap(STAND + NMDeskStencil::stencilRect);
  stage.RunFor(1.2);
  EXPECT_EQ(Painted("DeskStencil/"), Only(SPRAY_ONLY));
  EXPECT_TRUE(model->GetFlag(Flags::StencilHintShown)) << "any first spray once the stencil is found";

  Select(Items::Stencil);
  Tap(STAND + NMDeskStencil::stencilRect);
  EXPECT_EQ(Painted("DeskStencil/"), CLEAN) << "the white sheet is wiped before the chooser opens";
  EXPECT_FALSE(Shown(STAND + NMDeskStencil::resetLabel));
  EXPECT_TRUE(Shown(STAND + NMDeskStencil::selectRotation));
}

// The screwdriver undoes the can; it is used up only by whichever of the two screwed parts comes off
// second.
TEST_F(PaintStencil, TheScrewdriverTakesTheCanAndIsUsedUpOnlyOnceTheExitSignIsOffToo) {
  struct Case {
    const char* what;
    bool signTaken;
    int screwdriversLeft;
  };
  for (const Case& c : {Case{"the exit sign still on the wall", false, 1}, Case{"the exit sign taken", true, 0}}) {
    SCOPED_TRACE(c.what);
    SetUp();
    Give(Items::Screwdriver, Flags::GetItemScrewdriver);
    if (c.signTaken) Give(Items::PictogramStencil, Flags::GetItemPictogramStencil);
    EnterStand();
    Tap(STAND + NMDeskStencil::sprayRect);
    stage.RunFor(0.3);
    ASSERT_EQ(model->currentFace.GetValue(), "DeskSpray");
    EXPECT_EQ(Said(), Message(MessageKey::desk_spray_screw));
    Tap(ROOM + "DeskSpray/" + NMDeskSpray::screwRect);
    EXPECT_FALSE(model->GetFlag(Flags::GetItemWhiteSpray)) << "fingers cannot undo the screw";

    Select(Items::Screwdriver);
    Engine::Audio::ClearPlayed();
    Tap(ROOM + "DeskSpray/" + NMDeskSpray::screwRect);
    EXPECT_TRUE(model->GetFlag(Flags::GetItemWhiteSpray));
    EXPECT_EQ(model->GetItemCount(Items::WhiteSpray), 1);
    EXPECT_EQ(model->GetItemCount(Items::Screwdriver), c.screwdriversLeft);
    EXPECT_EQ(Said(), Message(MessageKey::get_item_white_spray));
    EXPECT_EQ(PaintTest::TimesPlayed("Screw"), 1);
    EXPECT_EQ(PaintTest::TimesPlayed("Get"), 0) << "the pickup is muted: the screw is heard";
    stage.RunFor(0.3);
    EXPECT_EQ(model->currentFace.GetValue(), "DeskStencil");
    EXPECT_FALSE(Shown(STAND + NMDeskStencil::sprayPlaced));
    EXPECT_TRUE(Shown(STAND + NMDeskStencil::sprayRemoved));
    EXPECT_FALSE(Shown(STAND + NMDeskStencil::sprayRect));
    EXPECT_FALSE(Shown(STAND + NMDeskStencil::stencilRect));
    Back();
    EXPECT_FALSE(Shown(ROOM + "DeskZoom/" + NMDeskZoom::deskStencilRect)) << "nothing more to do at the stand";
    EXPECT_TRUE(Shown(ROOM + "DeskZoom/" + NMDeskZoom::sprayRemoved));
  }
}

struct PaintStencilLock : PaintStencil {
  bool SymbolFaded(int key) {
    Engine::SceneObject* symbol = Headless::Find(LOCK + "Buttons/StencilInputButton" + std::to_string(key) + "/Symbol");
    auto* image = symbol ? symbol->GetComponent<Engine::Image>() : nullptr;
    EXPECT_NE(image, nullptr);
    return image && image->Alpha() < 0.5f;
  }
  void Press(const std::vector<int>& keys) {
    for (int key : keys) Tap(LOCK + "Buttons/StencilInputButton" + std::to_string(key));
  }
  void OpenLock() {
    model->MoveFace(Faces::WallShelf);
    stage.RunFor(0.3);
    Tap(ROOM + "WallShelf/" + NMWallShelf::stencilInputRect);
    stage.RunFor(0.3);
    ASSERT_EQ(model->inputViewed.GetValue(), "StencilInput");
  }
};

TEST_F(PaintStencilLock, WrongKeysOrNoSprayShakeTheKeysAndTheSprayedSymbolsOpenTheBox) {
  Give(Items::Stencil, Flags::GetItemStencil);
  Give(Items::StencilHint, Flags::GetItemStencilHint);
  OpenLock();
  // The right keys before the sheet was sprayed: four presses, then the shake.
  Press(StencilInput::KEY);
  EXPECT_TRUE(SymbolFaded(14));
  EXPECT_FALSE(model->GetFlag(Flags::StencilInputUnlocked));
  stage.RunFor(1.0);
  for (int key : StencilInput::KEY) EXPECT_FALSE(SymbolFaded(key)) << "key " << key << " back after the shake";

  model->SetFlag(Flags::StencilHintShown);
  // A pressed key counts once: 3, 3 is one press, so two more make only three.
  Press({0, 0, 1, 2});
  EXPECT_TRUE(SymbolFaded(0));
  EXPECT_FALSE(SymbolFaded(4));
  Press({4});
  stage.RunFor(1.0);
  for (int key : {0, 1, 2, 4}) EXPECT_FALSE(SymbolFaded(key));
  EXPECT_FALSE(model->GetFlag(Flags::StencilInputUnlocked));

  Press(StencilInput::KEY);
  EXPECT_TRUE(model->GetFlag(Flags::StencilInputUnlocked));
  stage.RunFor(1.2);
  EXPECT_EQ(model->inputViewed.GetValue(), "");
  EXPECT_EQ(model->GetItemCount(Items::Stencil), 0) << "both clues go into the lock";
  EXPECT_EQ(model->GetItemCount(Items::StencilHint), 0);
  ASSERT_TRUE(Shown(ROOM + "WallShelf/" + NMWallShelf::stencilInputOpened));
  Tap(ROOM + "WallShelf/" + NMWallShelf::crayons);
  EXPECT_TRUE(model->GetFlag(Flags::GetItemCrayons));
}

// A continued game draws the stand, the desk and its close-up exactly as the game that sprayed the
// sheet; a sheet sprayed before the stencil was found comes back clean, as leaving the stand left it.
TEST(PaintStencilContinue, TheSprayedSheetLooksTheSameAfterARestartWithContinue) {
  Engine::TempDir dir("karv-paint-stencil");
  PaintTest::GameAssets assets;
  const std::vector<Faces> faces{Faces::DeskStencil, Faces::DeskZoom, Faces::Desk};
  auto draw = [&](Karv::RoomModel& model, Headless& stage, const std::string& run) {
    std::vector<std::vector<std::uint8_t>> frames;
    for (Faces face : faces) {
      model.MoveFace(face);
      // Long enough for the caption of the spray to have gone.
      stage.RunFor(5.5);
      Engine::Renderer renderer;
      renderer.Render();
      const std::uint8_t* pixels = renderer.Pixels();
      frames.emplace_back(pixels, pixels + static_cast<std::size_t>(renderer.Stride()) * renderer.Height());
      EXPECT_TRUE(renderer.SavePng((dir / (std::string(Karv::NameOf(face)) + "_" + run + ".png")).string()));
    }
    return frames;
  };
  auto start = [&](Headless& stage, bool load) -> Karv::RoomModel& {
    Engine::Preferences::Open((dir / "prefs.json").string());
    KarvTest::PassTheTitle();
    EXPECT_TRUE(PaintTest::LoadRoomScene(stage, load));
    Karv::RoomModel& model = *PaintTest::LoadedModel();
    model.tutorialVisible.SetValue(false);
    return model;
  };
  std::vector<std::vector<std::uint8_t>> before;
  {
    Headless stage;
    Karv::RoomModel& model = start(stage, false);
    model.SetFlag(Flags::First);
    model.GetItem(Items::Stencil, Flags::GetItemStencil, "", true);
    model.MoveFace(Faces::DeskStencil);
    stage.RunFor(0.5);
    model.itemSelected.SetValue(Karv::NameOf(Items::Stencil));
    ASSERT_TRUE(stage.Tap(STAND + NMDeskStencil::stencilRect)) << stage.Error();
    ASSERT_TRUE(stage.Tap(STAND + NMDeskStencil::selectRotation + "/Buttons/StencilRotationButton" +
                          std::to_string(RIGHT_TURN)))
        << stage.Error();
    stage.RunFor(1.6);
    model.itemSelected.SetValue("");
    ASSERT_EQ(Painted("DeskStencil/"), Only(RIGHT_TURN));
    before = draw(model, stage, "played");
  }
  {
    Headless stage;
    Karv::RoomModel& model = start(stage, true);
    EXPECT_TRUE(model.GetFlag(Flags::StencilHintShown));
    const auto after = draw(model, stage, "continued");
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < faces.size(); ++i)
      EXPECT_TRUE(after[i] == before[i]) << Karv::NameOf(faces[i]) << " drawn differently";
  }
  {
    // Sprayed, then the game quit on the stand before the stencil was found.
    Engine::Preferences::Open((dir / "early.json").string());
    PaintTest::WriteSavedGame({Flags::First}, {}, DoorPaintState::NONE);
    Engine::Preferences::SetInt(Karv::NameOf(CustomFlags::StencilSprayPainted) + Karv::RoomModel::CUSTOM_SUFFIX,
                                1 << 4);
    Engine::Preferences::Save();
    Headless stage;
    KarvTest::PassTheTitle();
    ASSERT_TRUE(PaintTest::LoadRoomScene(stage, true));
    Karv::RoomModel& model = *PaintTest::LoadedModel();
    model.MoveFace(Faces::DeskStencil);
    stage.RunFor(0.5);
    EXPECT_EQ(Painted("DeskStencil/"), CLEAN);
    EXPECT_EQ(model.GetCustom(CustomFlags::StencilSprayPainted), 0);
  }
  Engine::Preferences::OpenInMemory();
  Karv::GameSettings::load = false;
}

}  // namespace
