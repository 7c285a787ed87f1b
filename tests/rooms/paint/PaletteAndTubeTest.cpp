// The palette lock, the paint tubes and their lock, and the temperature paint, played by taps on the
// virtual clock from a saved game at the end of the desk's first drawer: the palette washed, the
// tubes taken.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Headless.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/Image.h"
#include "karv/services/TextAssetManager.h"
#include "karv/state/RoomModel.h"
#include "rooms/paint/content/Enums.h"
#include "rooms/paint/content/MessageKey.h"
#include "rooms/paint/content/ObjectPaths.h"
#include "rooms/paint/content/RoomFlags.h"
#include "rooms/paint/gadgets/PaintFadeMaterial.h"
#include "rooms/paint/gadgets/TemperaturePaint.h"
#include "rooms/paint/inputs/PaintTubeInput.h"
#include "rooms/paint/inputs/PaletteInput.h"
#include "rooms/paint/inputs/buttons/PaintTubeInputButton.h"
#include "rooms/paint/items/ItemZoomPaintTube.h"
#include "rooms/paint/items/ItemZoomTemperaturePaint.h"
#include "rooms/paint/items/PaintTubeUnit.h"
#include "tests/karv/testing/PastTheTitle.h"
#include "tests/rooms/paint/PaintRoom.h"

namespace {

using namespace Paint;
using Engine::Headless;
using Engine::Preferences;

const std::string STAGE = "Canvas/Stage/";
const std::string ROOM = STAGE + "RoomView/";
const std::string BUTTONS = STAGE + "RoomButtons/";
const std::string PALETTE_LOCK = STAGE + "InputView/PaletteInput/";
const std::string TUBE_LOCK = STAGE + "InputView/PaintTubeInput/";
const std::string TUBES = STAGE + "ItemView/PaintTube/";
const std::string JAR = STAGE + "ItemView/TemperaturePaint/";

// Steps 1 to 7 done, the washed palette and the tubes held.
const std::vector<Flags> BEFORE_THE_PALETTE_LOCK = PaintTest::FlagsOfSteps(7);

struct PaletteAndTube : ::testing::Test {
  PaintTest::GameAssets assets;
  Engine::TempDir dir{"karv-paint-palette-tube"};
  std::optional<Headless> stage;

  void TearDown() override {
    stage.reset();
    Preferences::OpenInMemory();
  }

  // A saved game with these flags and items, continued on a fresh stage.
  void SaveGame(const std::vector<Flags>& flags, const std::vector<std::pair<Items, int>>& items) {
    stage.emplace();
    std::filesystem::remove(dir / "prefs.json");
    Preferences::Open((dir / "prefs.json").string());
    PaintTest::WriteSavedGame(flags, items, DoorPaintState::RED);
  }
  // The game as a player who pressed Continue finds it.
  void Continue() {
    if (!stage) {
      stage.emplace();
      Preferences::Open((dir / "prefs.json").string());
    }
    KarvTest::PassTheTitle();
    ASSERT_TRUE(PaintTest::LoadRoomScene(*stage, true));
    Model().tutorialVisible.SetValue(false);
    stage->RunFor(0.5);
    Engine::Audio::ClearPlayed();
  }
  void StartAtThePaletteLock() {
    SaveGame(BEFORE_THE_PALETTE_LOCK, {{Items::PaletteWashed, 1}, {Items::PaintTube, 1}});
    Continue();
  }
  void Restart() {
    stage.reset();
    Continue();
  }

  void Tap(const std::string& path, int times = 1) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(stage->Tap(path)) << path << ": " << stage->Error();
  }
  static Karv::RoomModel& Model() { return *PaintTest::LoadedModel(); }
  static bool Shown(const std::string& path) {
    Engine::SceneObject* object = Headless::Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object && object->ActiveInHierarchy();
  }
  static std::string Said() { return Model().currentMessage.GetValue(); }
  static std::string Message(const std::string& key) { return Karv::TextAssetManager::GetMessage(key); }
  static std::string Icon(Items item) {
    const auto& data = Model().roomConfiguration.itemData.at(static_cast<std::size_t>(item));
    return STAGE + "InventoryBar/ItemBox/ItemSlot" + std::to_string(data.slot) + "/" + Karv::NameOf(item);
  }
  // A held item's close-up: a tap selects its icon, a second opens it.
  void OpenCloseUp(Items item) {
    Tap(Icon(item) + "/Button", 2);
    stage->RunFor(0.3);
    ASSERT_EQ(Model().itemViewed.GetValue(), Karv::NameOf(item));
  }
  // From the door, round to the closet and up to the wall shelf.
  void WalkToTheWallShelf() {
    Tap(BUTTONS + "LeftButton");
    stage->RunFor(0.3);
    Tap(BUTTONS + "LeftButton");
    stage->RunFor(0.3);
    Tap(ROOM + "Closet/" + NMCloset::wallShelfRect);
    stage->RunFor(0.3);
    ASSERT_EQ(Model().currentFace.GetValue(), "WallShelf");
  }
  void EnterOnThePalette(const std::vector<int>& states) {
    for (std::size_t i = 0; i < states.size(); ++i)
      Tap(PALETTE_LOCK + PaletteInput::BUTTON_PREFIX + std::to_string(i), states[i]);
  }
  void SqueezeTube(int i) {
    Tap(TUBES + ItemZoomPaintTube::UNIT_PREFIX + std::to_string(i));
    stage->RunFor(0.6);
  }
  // The marks of paint a tube shows.
  static int MarksShown(int i) {
    const std::string unit = TUBES + ItemZoomPaintTube::UNIT_PREFIX + std::to_string(i) + "/";
    int marks = 0;
    for (int k = 1; k <= PaintTubeUnit::MAX_LENGTH; ++k)
      if (Shown(unit + PaintTubeUnit::LENGTH_PREFIX + std::to_string(k))) ++marks;
    return marks;
  }
  void EnterOnTheTubeLock(const std::vector<int>& states) {
    for (std::size_t i = 0; i < states.size(); ++i)
      Tap(TUBE_LOCK + PaintTubeInput::BUTTON_PREFIX + std::to_string(i), states[i]);
    Tap(TUBE_LOCK + "InputEnterButton");
    stage->RunFor(0.1);
  }
  // A point of the object a quarter of its size in from its lower-left corner, in world units.
  static Engine::Vector2 LowerLeftQuarter(const std::string& path) {
    const Engine::Rect bounds = Headless::Find(path)->Rect().WorldBounds();
    return {bounds.x + bounds.width / 4, bounds.y + bounds.height / 4};
  }
  void TapAtLowerLeftQuarter(const std::string& path) {
    const Engine::Vector2 at = LowerLeftQuarter(path);
    Engine::Input::PointerDown(at);
    stage->RunFrames(1);
    Engine::Input::PointerUp(at);
    stage->RunFrames(1);
  }
  static int Played(const std::string& sound) { return PaintTest::TimesPlayed(sound); }
  // The whole window as the player sees it.
  static std::vector<std::uint8_t> Frame() {
    Engine::Renderer renderer;
    RegisterPaintFadeMaterial(renderer.Materials());
    renderer.Render();
    const std::uint8_t* pixels = renderer.Pixels();
    return {pixels, pixels + static_cast<std::size_t>(renderer.Stride()) * renderer.Height()};
  }
};

TEST_F(PaletteAndTube, ThePaletteLockOpensOnlyAfterTheWashAndTakesThePaletteForTheTemperaturePaint) {
  // Before the wash: the palette as found, the right wells make no difference.
  SaveGame(
      {Flags::First, Flags::GetItemPalette, Flags::BucketInputUnlocked, Flags::GetItemRedPaint, Flags::DoorPaintedRed,
       Flags::GradationInputUnlocked, Flags::GetItemColorSample, Flags::ColorSampleInputUnlocked},
      {{Items::Palette, 1}});
  Continue();
  WalkToTheWallShelf();
  Tap(ROOM + "WallShelf/" + NMWallShelf::paletteInputRect);
  stage->RunFor(0.3);
  ASSERT_EQ(Model().inputViewed.GetValue(), "PaletteInput");
  EnterOnThePalette(PaletteInput::KEY);
  stage->RunFor(1.5);
  EXPECT_FALSE(Model().GetFlag(Flags::PaletteInputUnlocked));
  EXPECT_EQ(Model().inputViewed.GetValue(), "PaletteInput");

  // Washed meanwhile: the wells as they stand open nothing until one of them is turned again, and
  // wrong wells on the way open nothing either.
  Model().UseItem(Items::Palette);
  Model().GetItem(Items::PaletteWashed, Flags::GetItemPaletteWashed, "", true);
  stage->RunFor(0.2);
  EXPECT_FALSE(Model().GetFlag(Flags::PaletteInputUnlocked));
  const std::string last = PALETTE_LOCK + PaletteInput::BUTTON_PREFIX + std::to_string(PaletteInput::BUTTON_COUNT - 1);
  for (int i = 0; i < 5; ++i) {
    Tap(last);
    ASSERT_FALSE(Model().GetFlag(Flags::PaletteInputUnlocked)) << "after " << i + 1;
  }
  Tap(last);
  EXPECT_TRUE(Model().GetFlag(Flags::PaletteInputUnlocked));
  EXPECT_EQ(Model().GetItemCount(Items::PaletteWashed), 0);

  // The view closes with the jingle and the box opens on the jar of paint.
  stage->RunFor(1.2);
  EXPECT_EQ(Model().inputViewed.GetValue(), "");
  EXPECT_FALSE(Shown(ROOM + "WallShelf/" + NMWallShelf::paletteInputDisplay));
  Tap(ROOM + "WallShelf/" + NMWallShelf::temperaturePaint);
  EXPECT_EQ(Model().GetItemCount(Items::TemperaturePaint), 1);
  EXPECT_TRUE(Model().GetFlag(Flags::GetItemTemperaturePaint));
  EXPECT_EQ(Said(), Message(MessageKey::get_item_temperature_paint));
  EXPECT_FALSE(Shown(ROOM + "WallShelf/" + NMWallShelf::temperaturePaint));
}

TEST_F(PaletteAndTube, EachTubeSqueezesOnceToItsOwnLengthAndTheFirstSetsTheHint) {
  StartAtThePaletteLock();
  OpenCloseUp(Items::PaintTube);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(MarksShown(i), 0) << "tube " << i;
  EXPECT_FALSE(Model().GetFlag(Flags::PaintTubeHintShown));

  Tap(TUBES + "PaintTubeUnit0");
  EXPECT_TRUE(Model().GetFlag(Flags::PaintTubeHintShown));
  stage->RunFor(0.6);
  EXPECT_EQ(Said(), Message(MessageKey::zoom_item_paint_tube_squeeze));
  for (int i = 1; i < 4; ++i) SqueezeTube(i);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(MarksShown(i), ItemZoomPaintTube::LENGTHS[static_cast<std::size_t>(i)]) << "tube " << i;
    EXPECT_TRUE(Shown(TUBES + "PaintTubeUnit" + std::to_string(i) + "/" + PaintTubeUnit::PAINT)) << "tube " << i;
  }
  // The lock reads a length of n marks as state n - 1.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(PaintTubeInput::KEY[static_cast<std::size_t>(i)] + 1,
              ItemZoomPaintTube::LENGTHS[static_cast<std::size_t>(i)]);
  EXPECT_EQ(Played("Tube"), 4);

  // A squeezed tube gives no more.
  Tap(TUBES + "PaintTubeUnit3");
  stage->RunFor(0.6);
  EXPECT_EQ(Played("Tube"), 4);
  EXPECT_EQ(MarksShown(3), 4);

  // The band, the marks and the blob of a tube are all in its colour.
  auto* unit = Headless::Find(TUBES + "PaintTubeUnit1")->GetComponent<PaintTubeUnit>();
  for (const char* part : {"PaintTubeLength0/Label", "PaintTubeLength1/Label", "PaintTubePaint"})
    EXPECT_EQ(Headless::Find(TUBES + "PaintTubeUnit1/" + part)->GetComponent<Engine::Image>()->GetColor(), unit->color)
        << part;

  // After a restart the hint is remembered and the tubes are full again.
  Restart();
  EXPECT_TRUE(Model().GetFlag(Flags::PaintTubeHintShown));
  OpenCloseUp(Items::PaintTube);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(MarksShown(i), 0) << "tube " << i;
  SqueezeTube(2);
  EXPECT_EQ(MarksShown(2), 2);
}

TEST_F(PaletteAndTube, ThePaintTubeLockWantsTheSqueezeAndTheLengths) {
  StartAtThePaletteLock();
  Model().ShowInputView(InputViews::PaintTubeInput);
  stage->RunFor(0.3);
  // Each gauge climbs in thirds of its line and wraps round to the foot.
  const std::string gauge = TUBE_LOCK + PaintTubeInput::BUTTON_PREFIX + "0/" + PaintTubeInputButton::BAR;
  Tap(TUBE_LOCK + PaintTubeInput::BUTTON_PREFIX + "0", 3);
  EXPECT_FLOAT_EQ(Headless::Find(gauge)->Rect().AnchoredPosition().y, PaintTubeInputButton::TOP);
  Tap(TUBE_LOCK + PaintTubeInput::BUTTON_PREFIX + "0");
  EXPECT_FLOAT_EQ(Headless::Find(gauge)->Rect().AnchoredPosition().y, 0);

  // The right lengths, but no tube squeezed yet.
  EnterOnTheTubeLock(PaintTubeInput::KEY);
  EXPECT_FALSE(Model().GetFlag(Flags::PaintTubeInputUnlocked));

  // Squeezed (the lock keeps its gauges meanwhile); a wrong length on the last gauge, then the right one.
  Model().ShowInputView("");
  OpenCloseUp(Items::PaintTube);
  SqueezeTube(1);
  Tap(STAGE + "ItemView/CloseButton");
  stage->RunFor(0.3);
  Model().ShowInputView(InputViews::PaintTubeInput);
  stage->RunFor(0.3);
  Tap(TUBE_LOCK + PaintTubeInput::BUTTON_PREFIX + "3", 3);  // 3 -> 2
  Tap(TUBE_LOCK + "InputEnterButton");
  stage->RunFor(0.1);
  EXPECT_FALSE(Model().GetFlag(Flags::PaintTubeInputUnlocked));
  EnterOnTheTubeLock({0, 0, 0, 1});
  EXPECT_TRUE(Model().GetFlag(Flags::PaintTubeInputUnlocked));
}

struct TemperatureCase {
  int setting;
  bool lightBlue, orange, warmPatch;
};

TEST_F(PaletteAndTube, TheTemperaturePaintTakesTheRoomsTemperatureInItsCloseUpAndItsIcon) {
  SaveGame({Flags::First, Flags::PaletteInputUnlocked, Flags::GetItemTemperaturePaint}, {{Items::TemperaturePaint, 1}});
  Continue();
  OpenCloseUp(Items::TemperaturePaint);
  const std::string icon = Icon(Items::TemperaturePaint) + "/TemperaturePaintIconImage/";
  // Low: the white paint of the picture itself.
  for (const TemperatureCase& c : {TemperatureCase{AirConditionerTemperature::MIDDLE, true, false, true},
                                   TemperatureCase{AirConditionerTemperature::LOW, false, false, true},
                                   TemperatureCase{AirConditionerTemperature::HIGH, false, true, false},
                                   TemperatureCase{AirConditionerTemperature::MIDDLE, true, false, true}}) {
    SCOPED_TRACE(c.setting);
    Model().SetCustom(CustomFlags::AirConditionerTemperature, c.setting);
    stage->RunFrames(1);
    EXPECT_EQ(Shown(JAR + ItemZoomTemperaturePaint::LIGHT_BLUE_PAINT), c.lightBlue);
    EXPECT_EQ(Shown(JAR + ItemZoomTemperaturePaint::ORANGE_PAINT), c.orange);
    EXPECT_EQ(Shown(JAR + ItemZoomTemperaturePaint::WARM_PAINT), c.warmPatch);
    EXPECT_EQ(Shown(icon + ItemZoomTemperaturePaint::LIGHT_BLUE_PAINT), c.lightBlue);
    EXPECT_EQ(Shown(icon + ItemZoomTemperaturePaint::ORANGE_PAINT), c.orange);
  }
  Tap(JAR + ItemZoomTemperaturePaint::LABEL_RECT);
  EXPECT_EQ(Said(), Message(MessageKey::zoom_item_temperature_paint));
  // The paint is tapped beside its label.
  Model().SetCustom(CustomFlags::AirConditionerTemperature, AirConditionerTemperature::HIGH);
  TapAtLowerLeftQuarter(JAR + ItemZoomTemperaturePaint::ORANGE_PAINT);
  EXPECT_EQ(Said(), Message(MessageKey::zoom_item_temperature_paint_high));

  // The warmth of a finger: the orange patch fades in where it is held and out when it lets go.
  Model().SetCustom(CustomFlags::AirConditionerTemperature, AirConditionerTemperature::MIDDLE);
  stage->RunFrames(1);
  Engine::SceneObject* warm = Headless::Find(JAR + ItemZoomTemperaturePaint::WARM_PAINT);
  auto* paint = warm->GetComponent<Engine::Image>();
  EXPECT_FLOAT_EQ(paint->GetMaterialFloat(TemperaturePaint::FADE_ALPHA, 1), 0);
  const Engine::Vector2 lowerLeftQuarter = LowerLeftQuarter(JAR + ItemZoomTemperaturePaint::WARM_PAINT);
  Engine::Input::PointerDown(lowerLeftQuarter);
  stage->RunFor(0.3);
  EXPECT_FLOAT_EQ(paint->GetMaterialFloat(TemperaturePaint::FADE_ALPHA, 0), 1);
  EXPECT_NEAR(paint->GetMaterialFloat(TemperaturePaint::FADE_POSITION_X, 0), 0.25f, 0.02f);
  EXPECT_NEAR(paint->GetMaterialFloat(TemperaturePaint::FADE_POSITION_Y, 0), 0.25f, 0.02f);
  Engine::Input::PointerUp(lowerLeftQuarter);
  stage->RunFor(0.1);
  EXPECT_EQ(Said(), Message(MessageKey::zoom_item_temperature_paint_touch));
  const float fading = paint->GetMaterialFloat(TemperaturePaint::FADE_ALPHA, 0);
  EXPECT_GT(fading, 0);
  EXPECT_LT(fading, 1);
  stage->RunFor(0.5);
  EXPECT_FLOAT_EQ(paint->GetMaterialFloat(TemperaturePaint::FADE_ALPHA, 1), 0);
}

TEST_F(PaletteAndTube, AfterContinueTheCloseUpsLookAsBefore) {
  SaveGame({Flags::First, Flags::GetItemPaintTube, Flags::PaintTubeHintShown, Flags::GetItemTemperaturePaint},
           {{Items::PaintTube, 1}, {Items::TemperaturePaint, 1}});
  Continue();
  Model().SetCustom(CustomFlags::AirConditionerTemperature, AirConditionerTemperature::HIGH);
  std::vector<std::vector<std::uint8_t>> before, after;
  auto look = [&](std::vector<std::vector<std::uint8_t>>& frames) {
    for (Items item : {Items::PaintTube, Items::TemperaturePaint}) {
      OpenCloseUp(item);
      frames.push_back(Frame());
      Tap(STAGE + "ItemView/CloseButton");
      stage->RunFor(0.3);
    }
  };
  look(before);
  Restart();
  EXPECT_EQ(Model().GetCustom(CustomFlags::AirConditionerTemperature), AirConditionerTemperature::HIGH);
  look(after);
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(before[i] == after[i]) << "close-up " << i;
  // Not two pictures of the same thing.
  EXPECT_FALSE(before[0] == before[1]);
}

TEST_F(PaletteAndTube, TheScrewdriverIsDoneOnlyWhenBothScrewedPartsAreOff) {
  struct Case {
    std::vector<Flags> taken;
    bool done;
  };
  StartAtThePaletteLock();
  EXPECT_FALSE(RoomFlags::ToUseScrewdriver(Model()));
  for (const Case& c : {Case{{Flags::GetItemWhiteSpray}, false}, Case{{Flags::GetItemPictogramStencil}, false},
                        Case{{Flags::GetItemWhiteSpray, Flags::GetItemPictogramStencil}, true}}) {
    stage.reset();
    std::vector<Flags> flags = BEFORE_THE_PALETTE_LOCK;
    flags.insert(flags.end(), c.taken.begin(), c.taken.end());
    SaveGame(flags, {});
    Continue();
    EXPECT_EQ(RoomFlags::ToUseScrewdriver(Model()), c.done)
        << c.taken.size() << " parts, first " << Karv::NameOf(c.taken[0]);
  }
}

}  // namespace
