// The driver: a line protocol that plays the game from a script or standard input. Every command is
// answered by one line starting "ok" or "error"; data a command prints comes first, on lines that
// start with a space. Taps go through the real input path, so a hidden or covered object cannot be
// tapped. Commands (X Y are window pixels from the top-left, as in screenshots and `tree`):
//   tap PATH | tapxy X Y | press X Y | move X Y | release X Y | key back | wait SECONDS |
//   shot FILE.png | tree [PATH] | fields PATH | state | log | quit
// A PATH is looked up from a root, then below each root, then as the end of an object's path (the
// first such object, depth first, scenes and roots in order: `tap New` finds Canvas/Stage/Title/New).
// `state` prints the lines of the state provider that the game registered (none: nothing).
// Blank lines and lines starting with '#' are skipped without an answer.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class SceneObject;

class Driver {
 public:
  // Saves the current picture as a PNG; false with a reason when it cannot.
  using ShotFunction = std::function<bool(const std::string& file, std::string& error)>;
  explicit Driver(ShotFunction shot = nullptr) : shot(std::move(shot)) {}

  // Carries out one line, writing its answer (and data) to `out`. False when the command failed.
  bool Execute(const std::string& line, std::ostream& out);
  // Carries out lines until `quit`, the end of the input or the game's own end (FrameLoop::Quit);
  // answers the number of failed commands.
  int Run(std::istream& in, std::ostream& out);

  bool QuitRequested() const { return quit; }
  int Failures() const { return failures; }

  // Press and release at the centre of the object's visible rectangle (or at a point in world space),
  // one frame after each. True with the path of the object that took the press in `result`, or false
  // with the reason there.
  static bool TapObject(const std::string& path, std::string& result);
  static bool TapPoint(Vector2 worldPoint, std::string& result);
  // The lines of `tree` for the active objects at and below `root` (every loaded root when nullptr).
  static void WriteTree(const SceneObject* root, std::ostream& out);
  // A text as one quoted line: quotes, backslashes and line breaks escaped.
  static std::string Quote(const std::string& text);
  // The object a driver PATH names (see above), inactive ones included; nullptr when none.
  static SceneObject* FindObject(const std::string& path);

  // The lines of `state` (each without its leading space), from whoever holds the game's state. The
  // registration ends when `owner` expires; the latest live registration answers.
  using StateProvider = std::function<std::vector<std::string>()>;
  static void AddStateProvider(std::weak_ptr<void> owner, StateProvider provider);
  // Forgets every provider (tests).
  static void ResetStateProviders();

 private:
  bool ExecuteLine(const std::string& line, std::ostream& out);
  bool Answer(std::ostream& out, bool ok, const std::string& text);
  ShotFunction shot;
  bool quit = false;
  int failures = 0;
};

}  // namespace Engine
