#include "tests/rooms/paint/PaintRoom.h"

#include "engine/core/Assets.h"
#include "karv/state/LoadedRoomModel.h"
#include "karv/state/RoomModel.h"
#include "karv/settings/GameSettings.h"

namespace PaintTest {

GameAssets::GameAssets() : previous(Engine::Assets::Root()) { Engine::Assets::SetRoot(GAME_ASSETS_DIR); }
GameAssets::~GameAssets() { Engine::Assets::SetRoot(previous); }

Karv::RoomModel* LoadedModel() { return Karv::LoadedRoomModel(); }

bool LoadRoomScene(Engine::Headless& stage, bool load) {
  Karv::GameSettings::load = load;
  if (!stage.LoadScene("Main")) return false;
  stage.RunFrames(2);
  return true;
}

}  // namespace PaintTest
