// The command line of paint_escape.
#pragma once

#include <string>

struct AppOptions {
  bool headless = false;
  bool drive = false;         // driver commands from standard input
  bool checkContent = false;  // run the room's content check instead of the game
  std::string scriptFile;     // driver commands from a file
  int width = 0, height = 0;  // 0: 720x1280 headless, fitted to the display in a window
  std::string dataDir;        // folder of the preferences ("" = the user's data folder)
  std::string assetsDir;      // "" = found next to the executable
  std::string firstScene = "Title";
  std::string statsHost;      // HOST[:PORT] of the statistics server ("" = the settings record's)
  std::string statsCaFile;    // a certificate to trust for it, besides the system's
};

inline constexpr const char* USAGE =
    "usage: paint_escape [--headless] [--script FILE | --drive] [--size WxH] [--data-dir DIR]\n"
    "                    [--assets DIR] [--scene NAME] [--stats-host HOST[:PORT]] [--stats-ca FILE]\n"
    "       paint_escape --check-content [--assets DIR]\n"
    "  --headless      no window and no sound device; the stage is 720x1280 unless --size says otherwise\n"
    "  --script FILE   play the driver commands in FILE, then exit (non-zero if one failed)\n"
    "  --drive         read driver commands from standard input\n"
    "  --size WxH      the window or stage size in pixels\n"
    "  --data-dir DIR  where the saved game is kept\n"
    "  --assets DIR    the game's asset folder\n"
    "  --scene NAME    the first scene (default Title)\n"
    "  --stats-host HOST[:PORT]  the statistics server (instead of the one the game names)\n"
    "  --stats-ca FILE           a certificate to trust for it; its TLS is still verified\n"
    "  --check-content the room's content check: one line per finding and status 1, or a summary and 0\n";

// False when the program should stop: `problem` says why ("" after --help).
bool ParseOptions(int argc, char** argv, AppOptions& options, std::string& problem);
