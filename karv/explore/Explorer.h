// The whole-game explorer: from a fresh start it plays the room scene headless over every state a
// player can reach, and reports the states from which the way out is lost.
//
// A state is the saved game (the preferences store's whole content) with the face on screen and the
// open input view and close-up. From each state it tries what a player can do there, each time from
// the state as Continue restores it: a tap on every tap target shown (anything that takes a press,
// found at the centre of its visible rectangle), each held item selected and then used on every tap
// target (its own icon again opens its close-up, where another selected item combines), strokes
// across every object that takes drags, the back key, and on every code lock shown one code it
// accepts and one it refuses (its checker says what to tap: InputChecker::TapsToEnter). Taps go
// through the real input path, as the driver's do.
//
// It fails on: a state from which no sequence of actions reaches the escape; an item count below
// zero; a state in which no hint entry applies, or whose entry's flag can no longer be set; an
// action that logs an error or an unknown message key, crashes or hangs; and a state that Continue
// shows otherwise than the play that reached it (the active objects of the room view, the windows
// and the inventory, with their texts). Each finding comes with the driver commands that reach it
// after a new game.
//
// Every state is expanded in a process of its own, and every action in a process forked from the
// restored state, so that the game's globals never carry from one to the next and as many states
// run at once as there are jobs. The states of one saved game reached by one round share a process
// that Continue loaded the room in once, each state walked to in a fork of it; those processes are
// forked by one forked from the warm room before the record of the states grows. It knows no room: it loads the room scene
// of the build's game.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace Karv {

struct ExplorerOptions {
  std::string scene = "Main";        // the room scene
  int jobs = 0;                      // states expanded at once; 0: one per core
  int maxStates = 0;                 // stop expanding after this many states (0: no limit); the result says so
  double actionSeconds = 30;         // real time an action may take before it counts as a hang
  std::ostream* progress = nullptr;  // when set, gets a line of the figures so far every ten seconds
};

struct ExplorerFinding {
  std::string what;                 // one line
  std::vector<std::string> script;  // driver commands that reach the state, after a new game
};

struct ExplorerResult {
  int states = 0;         // distinct states reached
  long long actions = 0;  // actions tried
  int escapes = 0;        // actions that walk out of the room
  int trapped = 0;        // states from which the escape cannot be reached
  bool complete = true;   // false when maxStates cut the exploration short
  double seconds = 0;     // real time taken
  std::string problem;    // set when the exploration could not run at all
  std::vector<ExplorerFinding> findings;
};

class Explorer {
 public:
  // Runs the exploration on the asset folder in use. Must be called from a process that has not yet
  // loaded a scene or started a thread: it forks. Resets the engine's modules as it needs.
  static ExplorerResult Run(const ExplorerOptions& options);
  // Runs it and writes the figures, then one block per finding (its line, then its commands indented).
  // Answers the exit status: 0 nothing found, 1 findings, 2 it could not run.
  static int Report(const ExplorerOptions& options, std::ostream& out);
};

}  // namespace Karv
