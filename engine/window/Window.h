// The desktop window: a resizable, portrait SDL2 window that shows the renderer's frame and turns SDL
// events into plain window events (pointer, back, quit, resized). It keeps Screen's size equal to the
// window's pixel size, so the canvas scaler refits the stage on a resize. Headless runs never create
// one, and nothing here runs before Open, so they never touch SDL video.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace Engine {

class Renderer;

struct WindowEvent {
  enum class Type { PointerDown, PointerMove, PointerUp, Back, Quit, Resized };
  Type type = Type::PointerMove;
  // Pointer events: window pixels from the top-left corner.
  float x = 0, y = 0;
  // 0 for the mouse; touches are numbered from 1 in the order their fingers went down.
  int pointerId = 0;
  // PointerMove: whether the pointer is pressed (a drag) or only hovering.
  bool pressed = false;
  // Resized: the new size in pixels.
  int width = 0, height = 0;
};

class Window {
 public:
  struct Options {
    std::string title;  // the game names its window
    // 0: the 720 x 1280 portrait stage, scaled down to fit the display when it is larger.
    int width = 0, height = 0;
  };

  explicit Window(Renderer& renderer);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window (initialising SDL video); false and a logged error when there is no display.
  bool Open(const Options& options);
  bool Open() { return Open(Options{}); }
  void Close();
  bool IsOpen() const { return window != nullptr; }

  // Hands every pending event to `handler`. With `waitMillis` > 0 it first waits up to that long for
  // one to arrive (an idle frame loop can sleep here instead of spinning).
  void PollEvents(const std::function<void(const WindowEvent&)>& handler, int waitMillis = 0);
  // Draws if the world changed and shows the frame when something new was drawn or the window needs
  // repainting (exposed, resized); answers whether it presented.
  bool Present();

  int PixelWidth() const { return pixelWidth; }
  int PixelHeight() const { return pixelHeight; }
  SDL_Window* Handle() const { return window; }
  std::int64_t PresentCount() const { return presentCount; }

  // The size a window opens at on a display whose usable area is `displayWidth` x `displayHeight`:
  // the portrait stage, scaled down (keeping its shape) when it does not fit.
  static void DefaultSize(int displayWidth, int displayHeight, int& width, int& height);

 private:
  void Translate(const SDL_Event& event, const std::function<void(const WindowEvent&)>& handler);
  void UpdatePixelSize();
  int FingerId(long long finger, bool add);

  Renderer& renderer;
  SDL_Window* window = nullptr;
  SDL_Renderer* sdlRenderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0, textureHeight = 0;
  int pixelWidth = 0, pixelHeight = 0;
  bool needsPresent = true;
  bool mouseDown = false;
  bool videoInitialised = false;
  bool textureFailed = false;  // reported once, not every frame
  std::int64_t presentCount = 0;
  std::int64_t presentedDraw = -1;  // the renderer's draw count when last presented
  std::vector<long long> fingers;   // SDL finger ids by pointer id - 1 (0 when lifted)
};

}  // namespace Engine
