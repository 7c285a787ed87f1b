// Writes what reaches the input path (presses, moves of the pressed pointer, releases, the back key)
// and the time between them as driver commands (see Driver.h), so that playing the file on the
// headless stage, at the same size, does what the player did. Each line is written as it happens,
// so a run that ends badly still leaves what came before.
//
//   InputRecorder recorder("play.txt");   // after the first frame: the script starts from there
//   ...                                    // frames and input
//   recorder.Finish();                     // the time since the last input, as a last wait
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/input/Input.h"

namespace Engine {

class InputRecorder {
 public:
  // Opens `file` (replacing it) and listens to the input path from now on; `program` names the
  // executable in the replay line the file starts with.
  InputRecorder(const std::string& file, const std::string& program);
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Whether the file could be opened.
  bool IsOpen() const { return out.is_open() && out.good(); }
  // Writes the wait since the last input; nothing is recorded after.
  void Finish();

 private:
  void Record(Input::Received what, Vector2 worldPoint);
  void WriteWaitUntilNow();
  void WriteSizeIfChanged();

  std::ofstream out;
  Connection listening;
  // Where the replay's clock stands: each command of the driver plays one frame after its input.
  std::int64_t replayNanos = 0;
  bool down = false;
  int width = 0, height = 0;
};

}  // namespace Engine
