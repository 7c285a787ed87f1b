// The command line of a room's game (paint_escape).
#pragma once

#include <string>

struct AppOptions {
  bool headless = false;
  bool drive = false;         // driver commands from standard input
  bool checkContent = false;  // run the room's content check instead of the game
  bool explore = false;       // run the explorer over every reachable state instead of the game
  int jobs = 0;               // the explorer's processes at once (0: one per core)
  int maxStates = 0;          // the explorer stops after this many states (0: none)
  std::string scriptFile;     // driver commands from a file
  int width = 0, height = 0;  // 0: 720x1280 headless, fitted to the display in a window
  std::string dataDir;        // folder of the preferences ("" = the user's data folder)
  std::string assetsDir;      // "" = found next to the executable
  std::string firstScene = "Title";
  bool webLayout = false;   // --layout web: the browser's layout of every screen, as a page shows it
  std::string statsHost;    // HOST[:PORT] of the statistics server ("" = the settings record's)
  std::string statsCaFile;  // a certificate to trust for it, besides the system's
  int warpStep = -1;        // >= 0: the room as it stands after this step of its walkthrough
  std::string recordFile;   // where to write what the player does, as a driver script
};

// The usage text of the executable named `program`.
std::string Usage(const std::string& program);

// False when the program should stop: `problem` says why ("" after --help).
bool ParseOptions(int argc, char** argv, AppOptions& options, std::string& problem);
