// The size of the drawing surface in pixels (the window, or the headless stage).
#pragma once

namespace Engine {

class Screen {
 public:
  static int Width();
  static int Height();
  static void SetSize(int width, int height);
};

}  // namespace Engine
