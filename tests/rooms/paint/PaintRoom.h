// The paint room on a headless stage: the game's assembled asset folder and the room scene "Main".
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/testing/Headless.h"
#include "rooms/paint/content/Enums.h"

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

// The flags each step of the solution path sets, by step, as far as the walkthrough plays it.
const std::map<int, std::vector<Paint::Flags>>& SolutionSteps();
// Every flag of steps 1 to `last`: the saved game of a player who has played that far.
std::vector<Paint::Flags> FlagsOfSteps(int last);

// Writes a saved game into the preferences store now open: the flags set, the item counts and the
// two custom states, then saves it.
void WriteSavedGame(const std::vector<Paint::Flags>& flags, const std::vector<std::pair<Paint::Items, int>>& items,
                    int doorPaintState, int temperature = Paint::AirConditionerTemperature::MIDDLE);

// How often the clip has been played since the audio records were last cleared.
int TimesPlayed(const std::string& clip);

}  // namespace PaintTest
