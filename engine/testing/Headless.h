// A headless stage for tests, on the virtual clock. While it lives:
//   - the screen is `width` x `height` pixels (default 720 x 1280);
//   - preferences are an empty in-memory store (nothing is written to disk);
//   - the clock starts at 0 and every frame lasts exactly Time::FrameStepNanos();
//   - the frame loop runs the same hooks as the game (tweens, HTTP polling) when the build has them.
// Rectangles taken from drawings (sprite-rect, an Image's sprite) need the renderer's sprite service:
// link engine_render, which installs it when the program starts; without it such objects keep the
// default 100 x 100 rectangle.
// Construction and destruction both reset every module (Engine::ResetAll), so tests do not leak into
// each other.
//
//   Engine::Headless stage;
//   stage.LoadXml(R"(<scene><object name="Canvas"><CanvasScaler/>...</object></scene>)");
//   stage.RunFrames(1);                        // Start runs on the first frame
//   ASSERT_TRUE(stage.Tap("Canvas/Button"));   // press, a frame, release, a frame
//   stage.RunFor(0.2);                         // at least 0.2 s of virtual time
#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace Engine {

class SceneObject;

class Headless {
 public:
  explicit Headless(int width = 720, int height = 1280);
  ~Headless();
  Headless(const Headless&) = delete;
  Headless& operator=(const Headless&) = delete;

  // Replaces the loaded scenes with one built from XML text (the format of assets/scenes/*.xml).
  // No frame runs: Awake has happened, Start has not.
  bool LoadXml(const std::string& xml, const std::string& sceneName = "Test");
  // Loads assets/scenes/<name>.xml.
  bool LoadScene(const std::string& name);

  // Taps the centre of the object's visible rectangle through the real input path. Answers whether
  // something took the tap; Taken() is its path, Error() the reason when nothing did.
  bool Tap(const std::string& path);
  // The same at a point in window pixels (top-left origin, y down).
  bool TapAt(Vector2 windowPixel);
  const std::string& Taken() const { return taken; }
  const std::string& Error() const { return error; }

  void RunFrames(int frames);
  void RunFor(double seconds);
  // Runs frames until `done` answers true or `seconds` of virtual time have passed; answers done().
  // While an HTTP transfer is under way and `pacedTransfers`, every frame lasts at least its own
  // length in real time: a loaded machine may slow the virtual clock, but never run it past an
  // answer that is on its way. Unpaced (for servers meant to stay silent), transfers get a moment of
  // real time before each frame and their time-outs come quickly.
  bool RunUntil(const std::function<bool()>& done, double seconds, bool pacedTransfers = true);

  // The object at a path from a root (World::FindPath); nullptr when missing.
  static SceneObject* Find(const std::string& path);

 private:
  std::string taken, error;
};

}  // namespace Engine
