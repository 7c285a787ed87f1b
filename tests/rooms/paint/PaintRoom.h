// The paint room on a headless stage: the game's assembled asset folder and the room scene "Main".
#pragma once

#include <string>

#include "engine/testing/Headless.h"

namespace Karv {
class RoomModel;
}

namespace PaintTest {

// Sets the game's asset folder for its lifetime (the previous one comes back after).
class GameAssets {
 public:
  GameAssets();
  ~GameAssets();
  GameAssets(const GameAssets&) = delete;
  GameAssets& operator=(const GameAssets&) = delete;

 private:
  std::string previous;
};

// The room model of the loaded room scene, or nullptr.
Karv::RoomModel* LoadedModel();

// Loads the room scene "Main" as a new game, or as a continued one (`load`), and runs its first
// frames; false when it did not load.
bool LoadRoomScene(Engine::Headless& stage, bool load = false);

}  // namespace PaintTest
