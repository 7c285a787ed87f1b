// The room's walkthrough (rooms/paint/walkthrough.txt) played by the real game, headless, by its taps
// alone: at every "# step N" the flags of the steps before are set and none of the later ones; and a
// game continued after those steps draws every face it reached as it was drawn before quitting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/Preferences.h"
#include "engine/testing/TempDir.h"
#include "tests/rooms/paint/PaintRoom.h"
#include "tests/scenarios/Process.h"

namespace {

namespace fs = std::filesystem;

const std::string LSAN = std::string("LSAN_OPTIONS=suppressions=") + LSAN_SUPPRESSIONS + ":print_suppressions=0";

// The flags each step of the solution path sets, by step, by name.
const std::map<int, std::vector<std::string>> STEP_FLAGS = [] {
  std::map<int, std::vector<std::string>> names;
  for (const auto& [step, flags] : PaintTest::SolutionSteps())
    for (Paint::Flags flag : flags) names[step].push_back(Karv::NameOf(flag));
  return names;
}();

// The walkthrough's lines, and the step each line belongs to (0 before the first marker).
struct Walkthrough {
  std::vector<std::string> lines;
  std::vector<int> step;
};

Walkthrough ReadWalkthrough() {
  Walkthrough w;
  std::ifstream in(PAINT_WALKTHROUGH);
  int current = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("# step ", 0) == 0) current = std::atoi(line.c_str() + 7);
    w.lines.push_back(line);
    w.step.push_back(current);
  }
  return w;
}

bool IsCommand(const std::string& line) { return !line.empty() && line[0] != '#'; }

// One answer of the driver: its data lines and its own line.
struct Answer {
  std::vector<std::string> data;
  std::string line;
};

std::vector<Answer> Answers(const std::string& output) {
  std::vector<Answer> answers;
  Answer next;
  for (const std::string& line : Lines(output)) {
    if (line.rfind(" ", 0) == 0) {
      next.data.push_back(line.substr(1));
    } else if (line.rfind("ok", 0) == 0 || line.rfind("error", 0) == 0) {
      next.line = line;
      answers.push_back(next);
      next = {};
    }
  }
  return answers;
}

std::set<std::string> FlagsIn(const Answer& state) {
  std::set<std::string> flags;
  for (const std::string& line : state.data)
    if (line.rfind("flag ", 0) == 0) flags.insert(line.substr(5));
  return flags;
}

class WalkthroughPlay : public ::testing::Test {
 protected:
  // Plays `commands` on the saved game in the test's folder; the answers, one per command.
  std::vector<Answer> Play(const std::vector<std::string>& commands, ProcessResult* result = nullptr) {
    const fs::path script = dir / "script.txt";
    {
      std::ofstream out(script);
      for (const std::string& c : commands) out << c << "\n";
    }
    ProcessResult r = RunProcess({PAINT_ESCAPE_EXE, "--headless", "--assets", GAME_ASSETS_DIR, "--data-dir",
                                  (dir / "data").string(), "--script", script.string()},
                                 {LSAN, "LANGUAGE=en"});
    if (result) *result = r;
    return Answers(r.output);
  }
  Engine::TempDir dir{"karv-paint-walkthrough"};
};

TEST_F(WalkthroughPlay, EachStepFindsTheFlagsOfTheStepsBeforeIt) {
  const Walkthrough w = ReadWalkthrough();
  ASSERT_FALSE(w.lines.empty()) << PAINT_WALKTHROUGH;
  // A `state` at each marker and at the end; which answer is which.
  std::vector<std::string> commands;
  std::map<std::size_t, int> stateBefore;  // answer index -> the step it opens (0: the end)
  std::vector<int> markers;
  for (std::size_t i = 0; i < w.lines.size(); ++i) {
    if (w.step[i] != 0 && (i == 0 || w.step[i - 1] != w.step[i])) {
      markers.push_back(w.step[i]);
      stateBefore[commands.size()] = w.step[i];
      commands.push_back("state");
    }
    if (IsCommand(w.lines[i])) commands.push_back(w.lines[i]);
  }
  stateBefore[commands.size()] = 0;
  commands.push_back("state");

  // The steps come in the path's order, each once, from the first.
  for (std::size_t k = 0; k < markers.size(); ++k) EXPECT_EQ(markers[k], static_cast<int>(k) + 1);
  const int last = markers.empty() ? 0 : markers.back();
  ASSERT_TRUE(STEP_FLAGS.count(last)) << "the flags of step " << last << " belong in STEP_FLAGS";

  ProcessResult r;
  const std::vector<Answer> answers = Play(commands, &r);
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  ASSERT_EQ(answers.size(), commands.size()) << r.output << r.errors;
  for (std::size_t i = 0; i < answers.size(); ++i)
    EXPECT_EQ(answers[i].line.rfind("ok", 0), 0u) << commands[i] << ": " << answers[i].line;

  // A walkthrough that ends on the escape ends on the end screen, where no room is played.
  const bool escapes = STEP_FLAGS.at(last).back() == Karv::NameOf(Paint::Flags::DoorOpened);
  for (const auto& [index, step] : stateBefore) {
    const std::set<std::string> flags = FlagsIn(answers[index]);
    if (step == 0 && escapes) {
      EXPECT_TRUE(answers[index].data.empty()) << "a room is still played after the escape";
      continue;
    }
    const int done = step == 0 ? last : step - 1;  // the steps already played
    for (const auto& [s, names] : STEP_FLAGS)
      for (const std::string& flag : names) {
        if (s > last) continue;
        EXPECT_EQ(flags.count(flag), s <= done ? 1u : 0u)
            << (step == 0 ? std::string("at the end") : "at step " + std::to_string(step)) << ": " << flag;
      }
  }
}

// Out of the door: the end screen thanks the player, the saved game is done with (the tutorial would
// greet a new game again, and the title's Continue is disabled) and the room counts as escaped once.
TEST_F(WalkthroughPlay, TheEscapeEndsTheGameOnTheEndScreen) {
  const Walkthrough w = ReadWalkthrough();
  if (w.step.empty() || !STEP_FLAGS.count(w.step.back()) ||
      STEP_FLAGS.at(w.step.back()).back() != Karv::NameOf(Paint::Flags::DoorOpened))
    GTEST_SKIP() << "the walkthrough does not reach the escape yet";
  std::vector<std::string> commands;
  for (const std::string& line : w.lines)
    if (IsCommand(line)) commands.push_back(line);
  commands.push_back("tree");
  ProcessResult r;
  const std::vector<Answer> played = Play(commands, &r);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  ASSERT_FALSE(played.empty());
  bool thanked = false;
  for (const std::string& line : played.back().data) thanked = thanked || line.find("Completed!") != std::string::npos;
  EXPECT_TRUE(thanked) << "the end screen is not shown";

  Engine::Preferences::Open((dir.Path() / "data" / "paint_escape" / "prefs.json").string());
  EXPECT_EQ(Engine::Preferences::GetInt("First", -1), 0);
  EXPECT_EQ(Engine::Preferences::GetInt("completed_at_least_once", -1), 1);

  // Started again: the title's Continue cannot be pressed, and pressing it starts no room.
  const std::vector<Answer> again =
      Play({"wait 1", "fields Canvas/Stage/Continue", "tap Canvas/Stage/Continue", "wait 1", "state"});
  ASSERT_EQ(again.size(), 5u);
  bool disabled = false;
  for (const std::string& line : again[1].data)
    disabled = disabled || (line.rfind("Button ", 0) == 0 && line.find("interactable=\"false\"") != std::string::npos);
  EXPECT_TRUE(disabled) << "Continue is still enabled after the escape";
  EXPECT_TRUE(again[4].data.empty()) << "Continue started a room";
}

// A stop of a tour: the command that leads there ("" for where the tour starts) and the shot's name.
using Stops = std::vector<std::pair<std::string, std::string>>;

const std::string BACK = "tap Canvas/Stage/RoomButtons/BackButton";
const std::string LEFT = "tap Canvas/Stage/RoomButtons/LeftButton";
const std::string RIGHT = "tap Canvas/Stage/RoomButtons/RightButton";
const std::string ROOM = "tap Canvas/Stage/RoomView/";
const std::string CLOSE_ITEM = "tap Canvas/Stage/ItemView/CloseButton";

// A tap on the item in inventory slot `slot`: the first selects it, the second opens its close-up.
std::string Slot(int slot, const std::string& item) {
  return "tap Canvas/Stage/InventoryBar/ItemBox/ItemSlot" + std::to_string(slot) + "/" + item + "/Button";
}

// The faces and close-ups the walkthrough has reached by the end of a step, each shot once the last
// caption has gone: after the red coat the door leads into the red sub-room, where a tour of step 4
// starts; the later ones start at the door, where a continued game starts too.
struct Tour {
  int lastStep;
  std::vector<std::string> toStart;        // after the walkthrough, to where the tour starts
  std::vector<std::string> afterContinue;  // after Continue, to the same place
  Stops stops;
};

const std::vector<Tour> TOURS = {
    {4,
     {},
     {"tap Canvas/Stage/RoomView/Door/DoorRect", "wait 1"},
     {{"", "SubRoomRed"},
      {BACK, "Door"},
      {LEFT, "WallExit"},
      {LEFT, "Closet"},
      {"tap Canvas/Stage/RoomView/Closet/WallShelfRect", "WallShelf"},
      {BACK, "ClosetAgain"},
      {"tap Canvas/Stage/RoomView/Closet/ClosetRect", "ColorSampleInput"},
      {"tap Canvas/Stage/InventoryBar/ItemBox/ItemSlot1/ColorSample/Button", "ColorSampleSelected"},
      {"tap Canvas/Stage/InventoryBar/ItemBox/ItemSlot1/ColorSample/Button", "ColorSampleDeck"},
      {"tap Canvas/Stage/ItemView/ColorSample/Base", "ColorSampleFan"}}},
    // From the opened closet back to the door: the closet wall, the exit wall, the door.
    {9,
     {BACK, "wait 0.3", RIGHT, "wait 0.3", RIGHT, "wait 0.3"},
     {},
     {{"", "Door"},
      {LEFT, "WallExit"},
      {LEFT, "Closet"},
      {"tap Canvas/Stage/RoomView/Closet/ClosetRect", "ClosetOpened"},
      {"tap Canvas/Stage/RoomView/ClosetOpened/WaterVesselRect", "WaterVessel"},
      {BACK, "ClosetOpenedAgain"},
      {BACK, "ClosetAgain"},
      {"tap Canvas/Stage/RoomView/Closet/WallShelfRect", "WallShelf"},
      {BACK, "ClosetThird"},
      {LEFT, "Desk"},
      {"tap Canvas/Stage/RoomView/Desk/DeskRect", "DeskZoom"},
      {"tap Canvas/Stage/InventoryBar/ItemBox/ItemSlot0/TemperaturePaint/Button", "TemperaturePaintSelected"},
      {"tap Canvas/Stage/InventoryBar/ItemBox/ItemSlot0/TemperaturePaint/Button", "TemperaturePaint"},
      {"tap Canvas/Stage/ItemView/CloseButton", "DeskZoomAgain"},
      {"tap Canvas/Stage/InventoryBar/ItemBox/ItemSlot2/Battery/Button", "BatterySelected"},
      {"tap Canvas/Stage/InventoryBar/ItemBox/ItemSlot2/Battery/Button", "Battery"}}},
    // The air conditioner on, the card on the desk, the middle temperature: from the desk to the
    // door, into the light-blue sub-room and its tablet, then the box shelf and the desk again.
    {12,
     {RIGHT, "wait 0.3", RIGHT, "wait 0.3", RIGHT, "wait 0.3"},
     {},
     {{"", "Door"},
      {ROOM + "Door/DoorRect", "SubRoomLightBlue"},
      {ROOM + "SubRoomLightBlue/TabletRect", "Tablet"},
      {BACK, "SubRoomLightBlueAgain"},
      {BACK, "DoorAgain"},
      {RIGHT, "Shelf"},
      {ROOM + "Shelf/BoxShelfRect", "BoxShelf"},
      {BACK, "ShelfAgain"},
      {RIGHT, "Desk"},
      {ROOM + "Desk/RemoteRect", "Remote"},
      {CLOSE_ITEM, "DeskAgain"},
      {ROOM + "Desk/DeskRect", "DeskZoom"},
      {ROOM + "DeskZoom/BrushStandRect", "BrushStand"},
      {Slot(0, "TemperaturePaint"), "TemperaturePaintSelected"},
      {Slot(0, "TemperaturePaint"), "TemperaturePaint"}}},
    // The brush box open on the wall shelf, the stained key held.
    {13,
     {BACK, "wait 0.3", ROOM + "Closet/WallShelfRect", "wait 0.3"},
     {"tap Canvas/Stage/RoomButtons/LeftButton", "wait 0.3", "tap Canvas/Stage/RoomButtons/LeftButton", "wait 0.3",
      ROOM + "Closet/WallShelfRect", "wait 0.3"},
     {{"", "WallShelf"},
      {Slot(2, "DrawerKeyStained"), "DrawerKeyStainedSelected"},
      {Slot(2, "DrawerKeyStained"), "DrawerKeyStained"}}},
    // High: the orange coat and sub-room with the pen taken; the switch not yet fitted, the panels
    // by the door; the shelf wall, whose box shelf has nothing more to give; the remote at 30.
    {14,
     {BACK, "wait 0.3", LEFT, "wait 0.3"},
     {},
     {{"", "Door"},
      {ROOM + "Door/SwitchRect", "LightSwitch"},
      {BACK, "DoorAgain"},
      {ROOM + "Door/ColorPanelRect", "ColorPanel"},
      {BACK, "DoorThird"},
      {ROOM + "Door/DoorPanelRect", "DoorPanel"},
      {BACK, "DoorFourth"},
      {ROOM + "Door/DoorRect", "SubRoomOrange"},
      {BACK, "DoorFifth"},
      {RIGHT, "Shelf"},
      {RIGHT, "Desk"},
      {ROOM + "Desk/RemoteRect", "Remote"},
      {CLOSE_ITEM, "DeskAgain"},
      {Slot(0, "TemperaturePaint"), "TemperaturePaintSelected"},
      {Slot(0, "TemperaturePaint"), "TemperaturePaint"},
      {CLOSE_ITEM, "DeskThird"},
      {Slot(1, "LightSwitch"), "LightSwitchSelected"},
      {Slot(1, "LightSwitch"), "LightSwitchItem"}}},
    // Low, the switch fitted, the fluorescence box open: a continued game has the light on, so the
    // tour switches it on first; the white sub-room, the door panel, the desk, whose remote is put away.
    {16,
     {BACK, "wait 0.3", ROOM + "Door/SwitchRect", "wait 0.5"},
     {},
     {{"", "Door"},
      {ROOM + "Door/DoorRect", "SubRoomWhite"},
      {BACK, "DoorAgain"},
      {ROOM + "Door/DoorPanelRect", "DoorPanel"},
      {BACK, "DoorThird"},
      {LEFT, "WallExit"},
      {RIGHT, "DoorFourth"},
      {RIGHT, "Shelf"},
      {RIGHT, "Desk"},
      {Slot(0, "BluePaint"), "BluePaintSelected"},
      {Slot(0, "BluePaint"), "BluePaint"}}},
    // The blue coat: the blue sub-room with its pictogram box open.
    {17, {BACK, "wait 0.3"}, {}, {{"", "Door"}, {ROOM + "Door/DoorRect", "SubRoomBlue"}, {BACK, "DoorAgain"}}},
    // The blue and yellow coats on the door: the yellow sub-room with the crayon box taken, the blue
    // half pot and the yellow one, the crayon box; the walls and the desk as they stay.
    {18,
     {BACK, "wait 0.3"},
     {},
     {{"", "Door"},
      {ROOM + "Door/DoorRect", "SubRoomYellow"},
      {BACK, "DoorAgain"},
      {LEFT, "WallExit"},
      {RIGHT, "DoorThird"},
      {RIGHT, "Shelf"},
      {RIGHT, "Desk"},
      {ROOM + "Desk/DeskRect", "DeskZoom"},
      {BACK, "DeskAgain"},
      {Slot(0, "BluePaintHalf"), "BluePaintHalfSelected"},
      {Slot(0, "BluePaintHalf"), "BluePaintHalf"},
      {CLOSE_ITEM, "DeskThird"},
      {Slot(1, "YellowPaintHalf"), "YellowPaintHalfSelected"},
      {Slot(1, "YellowPaintHalf"), "YellowPaintHalf"},
      {CLOSE_ITEM, "DeskFourth"},
      {Slot(4, "CrayonBox"), "CrayonBoxSelected"},
      {Slot(4, "CrayonBox"), "CrayonBox"}}},
    // The key washed, the right drawer and the small box in the brush box open (the closet has shut for
    // good): the wall shelf with the inner box, the desk close-up, the stencil and its note.
    {22,
     {BACK, "wait 0.3", RIGHT, "wait 0.3", RIGHT, "wait 0.3"},
     {},
     {{"", "Door"},
      {LEFT, "WallExit"},
      {LEFT, "Closet"},
      {ROOM + "Closet/WallShelfRect", "WallShelf"},
      {BACK, "ClosetThird"},
      {LEFT, "Desk"},
      {ROOM + "Desk/DeskRect", "DeskZoom"},
      {Slot(2, "Stencil"), "StencilSelected"},
      {Slot(2, "Stencil"), "Stencil"},
      {CLOSE_ITEM, "DeskZoomAgain"},
      {Slot(3, "StencilHint"), "StencilHintSelected"},
      {Slot(3, "StencilHint"), "StencilHint"}}},
    // The stencil sprayed and its lock open (the wall shelf has nothing more to give): the sheet on the
    // stand, the desk and its close-up, the spray can; the crayons and the crayon box held.
    {24,
     {BACK, "wait 0.3", RIGHT, "wait 0.3", RIGHT, "wait 0.3"},
     {},
     {{"", "Door"},
      {LEFT, "WallExit"},
      {LEFT, "Closet"},
      {LEFT, "Desk"},
      {ROOM + "Desk/DeskRect", "DeskZoom"},
      {ROOM + "DeskZoom/DeskStencilRect", "DeskStencil"},
      {ROOM + "DeskStencil/SprayRect", "DeskSpray"},
      {BACK, "DeskStencilAgain"},
      {Slot(3, "Crayons"), "CrayonsSelected"},
      {Slot(3, "Crayons"), "Crayons"},
      {CLOSE_ITEM, "DeskStencilThird"},
      {Slot(4, "CrayonBox"), "CrayonBoxSelected"},
      {Slot(4, "CrayonBox"), "CrayonBox"}}},
    // The green coat and the crayon lock open: the green sub-room, the screwdriver.
    {26,
     {},
     {},
     {{"", "Door"},
      {ROOM + "Door/DoorRect", "SubRoomGreen"},
      {BACK, "DoorAgain"},
      {Slot(0, "Screwdriver"), "ScrewdriverSelected"},
      {Slot(0, "Screwdriver"), "Screwdriver"}}},
    // The pictogram sprayed on the door: the sign gone from the exit wall, the can gone from the desk.
    {28,
     {},
     {},
     {{"", "Door"}, {LEFT, "WallExit"}, {LEFT, "Closet"}, {LEFT, "Desk"}, {LEFT, "Shelf"}, {LEFT, "DoorAgain"}}},
};

std::vector<std::string> TourCommands(const Stops& stops, const fs::path& dir, const std::string& run) {
  std::vector<std::string> commands;
  for (const auto& [tap, name] : stops) {
    if (!tap.empty()) commands.push_back(tap);
    commands.push_back("wait 6");
    commands.push_back("shot " + (dir / (run + "_" + name + ".png")).string());
  }
  return commands;
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST_F(WalkthroughPlay, AContinuedGameDrawsEveryFaceAsItWasBeforeQuitting) {
  const Walkthrough w = ReadWalkthrough();
  for (const Tour& tour : TOURS) {
    SCOPED_TRACE("after step " + std::to_string(tour.lastStep));
    // Each tour's shots by name of their own, so that no tour compares another's.
    const std::string step = std::to_string(tour.lastStep);
    std::error_code ignored;
    fs::remove_all(dir.Path() / "data", ignored);
    std::vector<std::string> before;
    for (std::size_t i = 0; i < w.lines.size(); ++i)
      if (w.step[i] <= tour.lastStep && IsCommand(w.lines[i])) before.push_back(w.lines[i]);
    ASSERT_FALSE(before.empty());
    for (const std::string& c : tour.toStart) before.push_back(c);
    for (const std::string& c : TourCommands(tour.stops, dir.Path(), "before" + step)) before.push_back(c);
    ProcessResult first;
    for (const Answer& a : Play(before, &first)) EXPECT_EQ(a.line.rfind("ok", 0), 0u) << a.line;
    ASSERT_EQ(first.exitCode, 0) << first.errors;

    // Continue; the advertisement a continued game may bring is closed.
    std::vector<std::string> after = {"wait 1", "tap Canvas/Stage/Continue", "wait 3",
                                      "tap HouseInterstitial/Card/Close", "wait 1"};
    for (const std::string& c : tour.afterContinue) after.push_back(c);
    for (const std::string& c : TourCommands(tour.stops, dir.Path(), "after" + step)) after.push_back(c);
    Play(after);

    for (const auto& [tap, name] : tour.stops) {
      const fs::path was = dir.Path() / ("before" + step + "_" + name + ".png");
      const fs::path now = dir.Path() / ("after" + step + "_" + name + ".png");
      ASSERT_TRUE(fs::exists(was) && fs::exists(now)) << was << " " << now;
      EXPECT_TRUE(Bytes(was) == Bytes(now)) << name << " differs after Continue (see " << now << ")";
    }
  }
}

}  // namespace
