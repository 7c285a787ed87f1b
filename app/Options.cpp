/*
 * Turns the command line into an AppOptions record, or into a reason to stop. ParseOptions walks
 * the arguments once, checking the form of numbers, sizes and hosts as they come, and judges
 * combinations only after the last one, so the order of the options does not matter there. After a
 * false answer the record may be half filled and is not to be used. The default headless size is
 * filled in last, once --explore has had its chance to switch headless on.
 */
#include "app/Options.h"

#include <cstdlib>
#include <filesystem>

namespace {

// The usage text and the --size message spell these numbers out, so they change together.
constexpr int HEADLESS_WIDTH = 720, HEADLESS_HEIGHT = 1280;
constexpr int MAX_SIDE = 8192;

// Splits at the first x: "720x1280" gives 720 and 1280, while "720x" has an empty side and "1x2x3"
// leaves an x in the second part, so both fail. The sides are written before their range is
// checked, so a false answer may leave them changed.
bool ParseSize(const std::string& text, int& w, int& h) {
  size_t x = text.find('x');
  if (x == std::string::npos) return false;
  std::string a = text.substr(0, x), b = text.substr(x + 1);
  // Digits only, and five at most, so that atoi below can neither meet a sign nor overflow.
  if (a.empty() || b.empty() || a.find_first_not_of("0123456789") != std::string::npos ||
      b.find_first_not_of("0123456789") != std::string::npos || a.size() > 5 || b.size() > 5)
    return false;
  w = std::atoi(a.c_str());
  h = std::atoi(b.c_str());
  return w > 0 && h > 0 && w <= MAX_SIDE && h <= MAX_SIDE;
}

// A host name, an IPv4 address or a bracketed IPv6 address, with an optional port: it becomes part of
// a URL unescaped, so nothing else may pass.
bool IsHostAndPort(const std::string& text) {
  std::string host = text, port;
  if (!text.empty() && text[0] == '[') {
    const size_t close = text.find(']');
    // A bracket closing at position 1 is the empty address "[]".
    if (close == std::string::npos || close < 2) return false;
    // The first character outside the address alphabet must be the closing bracket itself: in
    // "[::1]:80" both searches answer 4.
    if (text.find_first_not_of("0123456789abcdefABCDEF:.", 1) != close) return false;
    host.clear();
    if (close + 1 < text.size()) {
      if (text[close + 1] != ':') return false;
      // For "[::1]:" this start equals the length, which substr allows; it yields the empty port
      // refused next.
      port = text.substr(close + 2);
      if (port.empty()) return false;
    }
  } else {
    // Only the first colon splits, so an IPv6 address without brackets fails: "fe80::1" leaves
    // ":1" as the port, which is not all digits.
    const size_t colon = text.find(':');
    if (colon != std::string::npos) {
      host = text.substr(0, colon);
      port = text.substr(colon + 1);
      if (port.empty()) return false;
    }
    // 253 characters is the longest a DNS name can be in written form. The test for empty comes
    // first because front() needs a character.
    if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-' ||
        host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") != std::string::npos)
      return false;
  }
  if (port.empty()) return true;
  // Five digits still allow 0 and 65536 to 99999, which the range below refuses.
  if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
  const int number = std::atoi(port.c_str());
  return number >= 1 && number <= 65535;
}

}  // namespace

std::string Usage(const std::string& program) {
  // Lines the continuation up under the first option: for paint_escape that is 7 + 12 + 1 = 20
  // spaces.
  const std::string indent(std::string("usage: ").size() + program.size() + 1, ' ');
  return "usage: " + program + " [--headless] [--script FILE | --drive] [--size WxH] [--data-dir DIR]\n" + indent +
         "[--assets DIR] [--scene NAME | --warp STEP] [--record FILE] [--layout phone|web]\n" + indent +
         "[--stats-host HOST[:PORT]] [--stats-ca FILE]\n"
         "       " +
         program +
         " --check-content [--assets DIR]\n"
         "       " +
         program +
         " --explore [--jobs N] [--max-states N] [--assets DIR]\n"
         "  --headless      no window and no sound device; the stage is 720x1280 unless --size says otherwise\n"
         "  --script FILE   play the driver commands in FILE, then exit (non-zero if one failed)\n"
         "  --drive         read driver commands from standard input\n"
         "  --size WxH      the window or stage size in pixels\n"
         "  --data-dir DIR  where the saved game is kept\n"
         "  --assets DIR    the game's asset folder\n"
         "  --scene NAME    the first scene (default Title)\n"
         "  --warp STEP     the room as it stands after step STEP of its walkthrough (kept in memory unless\n"
         "                  --data-dir names a folder, whose saved game it replaces)\n"
         "  --record FILE   writes what the player does (taps, drags, back key, waits) as a driver script\n"
         "  --layout web    the screens as the browser build lays them out (default phone)\n"
         "  --stats-host HOST[:PORT]  the statistics server (instead of the one the game names)\n"
         "  --stats-ca FILE           a certificate to trust for it; its TLS is still verified\n"
         "  --check-content the room's content check: one line per finding and status 1, or a summary and 0\n"
         "  --explore       plays every state the room can reach from a new game (headless): its figures, then\n"
         "                  each state that can no longer escape and every other fault, with status 1\n"
         "  --jobs N        the explorer's processes at once (default: one per core)\n"
         "  --max-states N  the explorer stops after N states (and then judges nothing)\n";
}

bool ParseOptions(int argc, char** argv, AppOptions& options, std::string& problem) {
  bool sceneGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the next argument as the value and moves the loop's own index past it, so it is not
    // read as an option afterwards. The word is taken as it stands, even if it begins with dashes.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        problem = arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--drive") {
      options.drive = true;
    } else if (arg == "--check-content") {
      options.checkContent = true;
    } else if (arg == "--explore") {
      options.explore = true;
    } else if (arg == "--jobs" || arg == "--max-states") {
      std::string number;
      if (!value(number)) return false;
      // Six digits fit an int, so atoi cannot overflow. Zero passes and means the same as leaving
      // the option out.
      if (number.empty() || number.size() > 6 || number.find_first_not_of("0123456789") != std::string::npos) {
        problem = arg + " wants a whole number, not " + number;
        return false;
      }
      (arg == "--jobs" ? options.jobs : options.maxStates) = std::atoi(number.c_str());
    } else if (arg == "--script") {
      if (!value(options.scriptFile)) return false;
    } else if (arg == "--size") {
      std::string size;
      if (!value(size)) return false;
      if (!ParseSize(size, options.width, options.height)) {
        problem = "--size wants WIDTHxHEIGHT in pixels (at most 8192 each), not " + size;
        return false;
      }
    } else if (arg == "--data-dir") {
      if (!value(options.dataDir)) return false;
    } else if (arg == "--assets") {
      if (!value(options.assetsDir)) return false;
    } else if (arg == "--scene") {
      if (!value(options.firstScene)) return false;
      // The scene has a default, so its value cannot tell whether --scene was given; "--warp 3
      // --scene Title" must be refused too.
      sceneGiven = true;
    } else if (arg == "--warp") {
      std::string step;
      if (!value(step)) return false;
      // A parsed step is 0 to 9999, so -1 keeps meaning that no warp was asked for. Step 0 passes
      // here and is refused by PlayWalkthroughThrough, which knows the last step as well.
      if (step.empty() || step.size() > 4 || step.find_first_not_of("0123456789") != std::string::npos) {
        problem = "--warp wants the number of a step of the walkthrough, not " + step;
        return false;
      }
      options.warpStep = std::atoi(step.c_str());
    } else if (arg == "--record") {
      if (!value(options.recordFile)) return false;
      if (options.recordFile.empty()) {
        problem = "--record wants a file to write";
        return false;
      }
    } else if (arg == "--layout") {
      std::string layout;
      if (!value(layout)) return false;
      if (layout != "web" && layout != "phone") {
        problem = "--layout wants phone or web, not " + layout;
        return false;
      }
      options.webLayout = layout == "web";
    } else if (arg == "--stats-host") {
      if (!value(options.statsHost)) return false;
      if (!IsHostAndPort(options.statsHost)) {
        problem = "--stats-host wants HOST or HOST:PORT (no scheme, no path), not " + options.statsHost;
        return false;
      }
    } else if (arg == "--stats-ca") {
      if (!value(options.statsCaFile)) return false;
      if (options.statsCaFile.empty()) {
        problem = "--stats-ca wants a certificate file";
        return false;
      }
    } else if (arg == "--help" || arg == "-h") {
      // False with an empty problem is what makes main print the usage and exit with 0.
      problem.clear();
      return false;
    } else {
      problem = "unknown option " + arg;
      return false;
    }
  }
  // With an error code the folder test answers false instead of throwing, so a missing script
  // passes here and is reported when main opens it. A folder needs its own test because on Linux
  // opening one as a stream can succeed.
  std::error_code ec;
  if (!options.scriptFile.empty() && std::filesystem::is_directory(options.scriptFile, ec)) {
    problem = "--script wants a file of driver commands, not the folder " + options.scriptFile;
    return false;
  }
  if (options.checkContent && (options.drive || !options.scriptFile.empty())) {
    problem = "--check-content plays nothing: it takes no --script or --drive";
    return false;
  }
  if (options.checkContent && (options.warpStep >= 0 || !options.recordFile.empty())) {
    problem = "--check-content plays nothing: it takes no --warp or --record";
    return false;
  }
  if (options.warpStep >= 0 && sceneGiven) {
    problem = "--warp starts the room itself: it takes no --scene";
    return false;
  }
  if (options.explore && (options.warpStep >= 0 || !options.recordFile.empty())) {
    problem = "--explore plays the room itself: it takes no --warp or --record";
    return false;
  }
  if (options.explore && (options.checkContent || options.drive || !options.scriptFile.empty())) {
    problem = "--explore plays the room itself: it takes no --check-content, --script or --drive";
    return false;
  }
  // Must stay ahead of the size default below, so that the explorer gets the headless stage too.
  if (options.explore) options.headless = true;
  if (options.drive && !options.scriptFile.empty()) {
    problem = "--script and --drive exclude each other";
    return false;
  }
  // Also catches an empty value given to --scene. Without separators or ".." the value stays a
  // bare name and cannot carry a path.
  if (options.firstScene.empty() || options.firstScene.find_first_of("/\\") != std::string::npos ||
      options.firstScene.find("..") != std::string::npos) {
    problem = "--scene wants a scene name such as Title, not " + options.firstScene;
    return false;
  }
  // A window without a size opens at the stage's shape, fitted to the display.
  if (options.width == 0 && options.headless) {
    // The width alone shows that no --size came, since ParseSize refuses a zero side.
    options.width = HEADLESS_WIDTH;
    options.height = HEADLESS_HEIGHT;
  }
  return true;
}
