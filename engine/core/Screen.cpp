#include "engine/core/Screen.h"

#include "engine/core/World.h"

namespace Engine {

namespace {
int screenWidth = 720;
int screenHeight = 1280;
}  // namespace

int Screen::Width() { return screenWidth; }
int Screen::Height() { return screenHeight; }
void Screen::SetSize(int width, int height) {
  if (width == screenWidth && height == screenHeight) return;
  screenWidth = width;
  screenHeight = height;
  World::MarkChanged();
}

}  // namespace Engine
