// Every module that keeps global state registers how to put it back to its start, and one call
// resets them all: tests begin each case from the same clean process, and nothing a module adds later
// can be forgotten by a fixture.
//
// Registrations are made by static initialisers in the module's own source file; every executable of
// the project links the object files of its libraries directly, so none of them is dropped.
//
//   namespace { const Engine::ResetRegistration reset(Engine::ResetStage::Services, "input", [] { Input::Reset(); }); }
#pragma once

#include <string>
#include <vector>

namespace Engine {

// The stages run in this order; within a stage, in the order of registration.
enum class ResetStage {
  // The scene objects go first, while every service they may call from OnDestroy still works.
  Objects,
  // What the objects left behind: tweens, timers, pending loads.
  Leftovers,
  // The state of the framework and game built on the platform (settings, managers).
  Game,
  // The platform services: input, loop hooks, audio, ads, device, HTTP, preferences.
  Services,
  // The clocks and the screen, last, so that nothing above reads a clock that moved back.
  Clock,
};

class ResetRegistration {
 public:
  ResetRegistration(ResetStage stage, const char* name, void (*reset)());
};

// Runs every registered reset, stage by stage.
void ResetAll();
// The registered names in the order ResetAll runs them (for tests and the curious).
std::vector<std::string> ResetOrder();

}  // namespace Engine
