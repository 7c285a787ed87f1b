/*
 * Puts the paint room into a chosen state for tests, without playing up to it. A table of solution
 * steps is flattened into a list of flags, which is written to the preferences under the key names
 * that the room model's suffixes form. The order matters: open the store, write the saved game
 * into it, then load the scene with `load` true. The asset root, the load setting, the preferences
 * and the audio records are all global, so one test's changes reach the next unless they are
 * reset.
 */
#include "tests/rooms/paint/PaintRoom.h"

#include "engine/audio/Audio.h"
#include "engine/core/Assets.h"
#include "engine/prefs/Preferences.h"
#include "karv/state/LoadedRoomModel.h"
#include "karv/state/RoomModel.h"
#include "karv/settings/GameSettings.h"

namespace PaintTest {

// The old root is read in the initializer, before the body replaces it. Guards nested in scopes
// therefore restore correctly, the innermost first.
GameAssets::GameAssets() : previous(Engine::Assets::Root()) { Engine::Assets::SetRoot(GAME_ASSETS_DIR); }
GameAssets::~GameAssets() { Engine::Assets::SetRoot(previous); }

Karv::RoomModel* LoadedModel() { return Karv::LoadedRoomModel(); }

bool LoadRoomScene(Engine::Headless& stage, bool load) {
  // Set ahead of LoadScene so that the starting scene already finds it. It keeps this value after
  // the return, also when loading fails.
  Karv::GameSettings::load = load;
  if (!stage.LoadScene("Main")) return false;
  stage.RunFrames(2);
  return true;
}

const std::map<int, std::vector<Paint::Flags>>& SolutionSteps() {
  using Paint::Flags;
  // Built on the first call and kept for the whole run, so the returned reference stays valid. The
  // map is ordered by step number, which gives FlagsOfSteps its flags in playing order.
  static const std::map<int, std::vector<Flags>> steps = {
      {1, {Flags::First}},
      {2, {Flags::GetItemPalette}},
      {3, {Flags::BucketInputUnlocked, Flags::GetItemRedPaint}},
      {4, {Flags::DoorPaintedRed, Flags::GradationInputUnlocked, Flags::GetItemColorSample}},
      {5, {Flags::ColorSampleInputUnlocked}},
      {6, {Flags::GetItemPaletteWashed}},
      {7, {Flags::ColorWaterInput1Unlocked, Flags::GetItemPaintTube}},
      {8, {Flags::PaletteInputUnlocked, Flags::GetItemTemperaturePaint}},
      {9, {Flags::PaintTubeHintShown, Flags::PaintTubeInputUnlocked, Flags::GetItemBatteryCloset}},
      {10, {Flags::DoorPaintedTemperature}},
      {11, {Flags::HistoryInputUnlocked, Flags::GetItemBatteryBoxShelf}},
      {12, {Flags::PutBatteries, Flags::AirConditionerPowerOn}},
      {13, {Flags::GetItemBrushHint, Flags::BrushInputUnlocked, Flags::GetItemDrawerKeyStained}},
      {14, {Flags::GetItemTabletPen, Flags::TabletPenInputUnlocked, Flags::GetItemLightSwitch}},
      {15, {Flags::PutItemLightSwitch}},
      {16, {Flags::FluorescenceInputUnlocked, Flags::GetItemBluePaint}},
      {17, {Flags::DoorPaintedBlue, Flags::PictogramInputUnlocked, Flags::GetItemYellowPaint}},
      {18, {Flags::DoorPaintedYellow, Flags::GetItemCrayonBox}},
      {19, {Flags::GetItemGreenPaint}},
      {20, {Flags::GetItemDrawerKey}},
      {21, {Flags::DeskDrawerRightUnlocked, Flags::GetItemStencil}},
      {22, {Flags::ColorWaterInput2Unlocked, Flags::GetItemStencilHint}},
      {23, {Flags::StencilHintShown}},
      {24, {Flags::StencilInputUnlocked, Flags::GetItemCrayons}},
      {25, {Flags::PutItemCrayons}},
      {26, {Flags::DoorPaintedGreen, Flags::CrayonInputUnlocked, Flags::GetItemScrewdriver}},
      {27, {Flags::GetItemWhiteSpray, Flags::GetItemPictogramStencil}},
      {28, {Flags::DoorPaintedPictogram}},
      {29, {Flags::DoorOpened}},
  };
  return steps;
}

// For example, `last` = 3 gives First, GetItemPalette, BucketInputUnlocked and GetItemRedPaint. A
// `last` below 1 gives an empty list, and one above 29 gives the whole table.
std::vector<Paint::Flags> FlagsOfSteps(int last) {
  std::vector<Paint::Flags> flags;
  for (const auto& [step, set] : SolutionSteps())
    if (step <= last) flags.insert(flags.end(), set.begin(), set.end());
  return flags;
}

void WriteSavedGame(const std::vector<Paint::Flags>& flags, const std::vector<std::pair<Paint::Items, int>>& items,
                    int doorPaintState, int temperature) {
  // Only the listed flags are written and nothing is cleared, so keys already in the store keep
  // their values. Item counts are not derived from the flags either: a caller who passes
  // GetItemPaintTube must also pass the tube's count for it to be held.
  for (Paint::Flags flag : flags) Engine::Preferences::SetInt(Karv::NameOf(flag), 1);
  for (auto [item, count] : items)
    Engine::Preferences::SetInt(Karv::NameOf(item) + Karv::RoomModel::NUMBER_SUFFIX, count);
  Engine::Preferences::SetInt(
      Karv::NameOf(Paint::CustomFlags::AirConditionerTemperature) + Karv::RoomModel::CUSTOM_SUFFIX, temperature);
  Engine::Preferences::SetInt(Karv::NameOf(Paint::CustomFlags::DoorPaintState) + Karv::RoomModel::CUSTOM_SUFFIX,
                              doorPaintState);
  Engine::Preferences::Save();
}

int TimesPlayed(const std::string& clip) {
  int n = 0;
  // The comparison adds 1 for a match and 0 otherwise, so a clip that was not played gives 0.
  // Names must match exactly.
  for (const auto& record : Engine::Audio::Played()) n += record.clip == clip;
  return n;
}

}  // namespace PaintTest
