/*
 * Keeps the surface size in two file-level integers that start at the defaults, and tells World
 * when a call really changes them.
 */
#include "engine/core/Screen.h"
#include "engine/core/Reset.h"

#include "engine/core/World.h"

namespace Engine {

namespace {
int screenWidth = Screen::DEFAULT_WIDTH;
int screenHeight = Screen::DEFAULT_HEIGHT;
}  // namespace

int Screen::Width() { return screenWidth; }
int Screen::Height() { return screenHeight; }
void Screen::SetSize(int width, int height) {
  // Setting the same size again returns here, so repeated calls, including a reset at the default
  // size, mark nothing.
  if (width == screenWidth && height == screenHeight) return;
  screenWidth = width;
  screenHeight = height;
  World::MarkChanged();
}

}  // namespace Engine

namespace {
// Whatever links this module is reset with it (Engine::ResetAll).
const Engine::ResetRegistration resetScreen(Engine::ResetStage::Clock, "screen", [] {
  Engine::Screen::SetSize(Engine::Screen::DEFAULT_WIDTH, Engine::Screen::DEFAULT_HEIGHT);
});
}  // namespace
