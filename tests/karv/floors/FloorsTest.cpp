// The framework's folders are floors: a file may include from its own folder and the floors below it,
// never from above, so that state never needs views and views never need the screens that show
// them. The layers under and over the framework point one way too: the platform knows no framework,
// the framework no room and no executable.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first. A new folder of karv/ takes its place here.
const std::vector<std::string> FLOORS = {
    "base",      // observable values, enumeration names, text and palette helpers, the singleton base
    "settings",  // the settings record, game settings, application preference keys, languages
    "services",  // the single-instance managers: sound, texts, object assets, display, scene controller
    "network",   // the statistics client
    "state",     // the room model, its configuration, flag expressions and binders, item records
    "effects",   // fades, flipbooks, colour definitions and other scene-object effects
    "dialogs",   // the dialog boxes, the settings box and the consent
    "ads",       // the advertising managers
    "views",     // the view hosts and the clip every face, close-up and lock is built from
    "room",      // faces and the room view
    "items",     // the inventory bar, item icons, the item close-up
    "inputs",    // code-lock checkers, controls and displays, the input view
    "messages",  // the message box
    "hints",     // the hint window
    "screens",   // the title and end screens
    "scenes",    // the scene flow: the manager set, the room scene's container and controller
    "check",     // the content check, which loads every face of a room
    "explore",   // the explorer, which plays the whole room from a fresh start
};

struct Include {
  std::string file;
  int line;
  std::string target;
};

std::vector<Include> IncludesUnder(const fs::path& root) {
  static const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\")");
  std::vector<Include> found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
      std::smatch m;
      if (std::regex_search(text, m, include)) found.push_back({entry.path().string(), n, m[1]});
    }
  }
  return found;
}

int FloorOf(const std::string& folder) {
  auto it = std::find(FLOORS.begin(), FLOORS.end(), folder);
  return it == FLOORS.end() ? -1 : static_cast<int>(it - FLOORS.begin());
}

// "karv/state/RoomModel.h" -> "state"; "" for a file directly in karv/.
std::string FolderBelowKarv(const std::string& path) {
  const auto at = path.find("karv/");
  if (at == std::string::npos) return "";
  const auto rest = path.substr(at + 5);
  const auto slash = rest.find('/');
  return slash == std::string::npos ? "" : rest.substr(0, slash);
}

const fs::path SOURCE = PROJECT_SOURCE_TREE;

TEST(Floors, EveryFrameworkFileLivesOnAFloorAndIncludesNothingAbove) {
  std::vector<std::string> faults;
  for (const auto& entry : fs::recursive_directory_iterator(SOURCE / "karv")) {
    if (!entry.is_regular_file() || entry.path().extension() == ".txt") continue;
    const auto folder = fs::relative(entry.path(), SOURCE / "karv").begin()->string();
    if (FloorOf(folder) < 0) faults.push_back(entry.path().string() + " is in no floor");
  }
  for (const auto& inc : IncludesUnder(SOURCE / "karv")) {
    if (inc.target.rfind("karv/", 0) != 0) continue;
    const std::string from = FolderBelowKarv(fs::relative(inc.file, SOURCE).string());
    const std::string to = FolderBelowKarv(inc.target);
    if (FloorOf(to) > FloorOf(from))
      faults.push_back(inc.file + ":" + std::to_string(inc.line) + ": " + from + " includes " + inc.target);
  }
  for (const auto& fault : faults) ADD_FAILURE() << fault;
}

TEST(Floors, ThePlatformKnowsNoFrameworkAndTheFrameworkNoRoom) {
  const struct {
    const char* folder;
    std::vector<std::string> forbidden;
  } layers[] = {
      {"engine", {"karv/", "rooms/", "app/"}},
      {"karv", {"rooms/", "app/"}},
  };
  for (const auto& layer : layers) {
    for (const auto& inc : IncludesUnder(SOURCE / layer.folder)) {
      for (const auto& prefix : layer.forbidden) {
        EXPECT_NE(inc.target.rfind(prefix, 0), 0u) << inc.file << ":" << inc.line << " includes " << inc.target;
      }
    }
  }
}

}  // namespace
