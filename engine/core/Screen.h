// The size of the drawing surface in pixels (the window, or the headless stage).
#pragma once

namespace Engine {

class Screen {
 public:
  // A portrait phone stage, until the window or the headless stage sets the size.
  static constexpr int DEFAULT_WIDTH = 720;
  static constexpr int DEFAULT_HEIGHT = 1280;

  static int Width();
  static int Height();
  static void SetSize(int width, int height);
};

}  // namespace Engine
