#include "engine/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"

namespace Engine {

namespace {
constexpr int STAGE_WIDTH = 720;
constexpr int STAGE_HEIGHT = 1280;

// Every frame is drawn by Cairo at the window's pixel size and shown 1:1, so the only work left is
// one copy of the picture to the screen. SDL's software renderer does that straight into the
// window's shared-memory surface; a GPU context would cost a tenth of a second and tens of MiB to
// set up and gain nothing. A renderer asked for by name (SDL_RENDER_DRIVER) is still honoured, and
// the GPU one is used where a window has no surface of its own, or where its surface has fewer
// pixels than the window (a high-density display that only a GPU context draws at full density).
SDL_Renderer* CreatePresenter(SDL_Window* window) {
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  SDL_Renderer* presenter = nullptr;
  if (asked == nullptr || *asked == '\0') presenter = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  int surfaceWidth = 0, surfaceHeight = 0, windowWidth = 0, windowHeight = 0;
  if (presenter && SDL_GetRendererOutputSize(presenter, &surfaceWidth, &surfaceHeight) == 0) {
    SDL_GetWindowSizeInPixels(window, &windowWidth, &windowHeight);
    if (surfaceWidth < windowWidth || surfaceHeight < windowHeight) {
      SDL_DestroyRenderer(presenter);
      presenter = nullptr;
    }
  }
  if (!presenter) presenter = SDL_CreateRenderer(window, -1, 0);
  return presenter;
}
}  // namespace

Window::Window(Renderer& renderer) : renderer(renderer) {}

Window::~Window() { Close(); }

void Window::DefaultSize(int displayWidth, int displayHeight, int& width, int& height) {
  width = STAGE_WIDTH;
  height = STAGE_HEIGHT;
  if (displayWidth <= 0 || displayHeight <= 0) return;
  double scale = std::min(
      {1.0, static_cast<double>(displayWidth) / STAGE_WIDTH, static_cast<double>(displayHeight) / STAGE_HEIGHT});
  width = std::max(1, static_cast<int>(std::floor(STAGE_WIDTH * scale)));
  height = std::max(1, static_cast<int>(std::floor(STAGE_HEIGHT * scale)));
}

bool Window::Open(const Options& options) {
  if (window) return true;
  // Touches come as finger events; the mouse events SDL would make up from them would click twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // The window's surface is plain memory shown by the window system, not a GPU texture (see
  // CreatePresenter); the environment may still say otherwise.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
    return false;
  }
  videoInitialised = true;
  int width = options.width, height = options.height;
  if (width <= 0 || height <= 0) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) DefaultSize(usable.w, usable.h, width, height);
    else DefaultSize(0, 0, width, height);
  }
  window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
  if (!window) {
    Log::Error(std::string("Cannot open the window: ") + SDL_GetError());
    Close();
    return false;
  }
  sdlRenderer = CreatePresenter(window);
  if (!sdlRenderer) {
    Log::Error(std::string("Cannot draw into the window: ") + SDL_GetError());
    Close();
    return false;
  }
  UpdatePixelSize();
  needsPresent = true;
  return true;
}

void Window::Close() {
  if (texture) SDL_DestroyTexture(texture);
  if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
  if (window) SDL_DestroyWindow(window);
  texture = nullptr;
  sdlRenderer = nullptr;
  window = nullptr;
  textureWidth = textureHeight = 0;
  fingers.clear();
  mouseDown = false;
  if (videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoInitialised = false;
}

void Window::UpdatePixelSize() {
  int w = 0, h = 0;
  if (sdlRenderer && SDL_GetRendererOutputSize(sdlRenderer, &w, &h) == 0 && w > 0 && h > 0) {
    pixelWidth = w;
    pixelHeight = h;
  } else if (window) {
    SDL_GetWindowSize(window, &pixelWidth, &pixelHeight);
  }
  Screen::SetSize(pixelWidth, pixelHeight);
}

int Window::FingerId(long long finger, bool add) {
  for (size_t i = 0; i < fingers.size(); ++i)
    if (fingers[i] == finger) return static_cast<int>(i) + 1;
  if (!add) return 0;
  for (size_t i = 0; i < fingers.size(); ++i)
    if (fingers[i] == 0) {
      fingers[i] = finger;
      return static_cast<int>(i) + 1;
    }
  fingers.push_back(finger);
  return static_cast<int>(fingers.size());
}

void Window::PollEvents(const std::function<void(const WindowEvent&)>& handler, int waitMillis) {
  if (!videoInitialised) return;
  SDL_Event event;
  if (waitMillis > 0 && SDL_WaitEventTimeout(&event, waitMillis)) Translate(event, handler);
  while (SDL_PollEvent(&event)) Translate(event, handler);
}

void Window::Translate(const SDL_Event& event, const std::function<void(const WindowEvent&)>& handler) {
  WindowEvent out;
  // Mouse positions are in window points, which differ from pixels on high-density displays.
  auto toPixels = [&](int x, int y) {
    int ww = 1, wh = 1;
    if (window) SDL_GetWindowSize(window, &ww, &wh);
    out.x = static_cast<float>(x) * pixelWidth / std::max(1, ww);
    out.y = static_cast<float>(y) * pixelHeight / std::max(1, wh);
  };
  switch (event.type) {
    case SDL_QUIT: out.type = WindowEvent::Type::Quit; break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED) {
        needsPresent = true;
        return;
      }
      if (event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED) return;
      UpdatePixelSize();
      needsPresent = true;
      out.type = WindowEvent::Type::Resized;
      out.width = pixelWidth;
      out.height = pixelHeight;
      break;
    case SDL_KEYDOWN:
      if (event.key.repeat) return;
      if (event.key.keysym.sym != SDLK_ESCAPE && event.key.keysym.sym != SDLK_AC_BACK) return;
      out.type = WindowEvent::Type::Back;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
      mouseDown = event.type == SDL_MOUSEBUTTONDOWN;
      out.type = mouseDown ? WindowEvent::Type::PointerDown : WindowEvent::Type::PointerUp;
      toPixels(event.button.x, event.button.y);
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      out.type = WindowEvent::Type::PointerMove;
      out.pressed = mouseDown;
      toPixels(event.motion.x, event.motion.y);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      bool down = event.type == SDL_FINGERDOWN;
      int id = FingerId(static_cast<long long>(event.tfinger.fingerId) + 1, down);
      if (id == 0) return;  // a finger we never saw go down
      out.pointerId = id;
      out.x = event.tfinger.x * pixelWidth;
      out.y = event.tfinger.y * pixelHeight;
      if (event.type == SDL_FINGERMOTION) {
        out.type = WindowEvent::Type::PointerMove;
        out.pressed = true;
      } else {
        out.type = down ? WindowEvent::Type::PointerDown : WindowEvent::Type::PointerUp;
        if (!down) fingers[id - 1] = 0;
      }
      break;
    }
    default: return;
  }
  if (handler) handler(out);
}

bool Window::Present() {
  if (!sdlRenderer) return false;
  renderer.RenderIfChanged();
  // The frame may also have been drawn elsewhere (a screenshot draws an out-of-date frame first).
  if (renderer.DrawCount() == presentedDraw && !needsPresent) return false;
  if (!texture || textureWidth != renderer.Width() || textureHeight != renderer.Height()) {
    if (texture) SDL_DestroyTexture(texture);
    // Cairo's ARGB32 is a native-endian 32-bit word, which is SDL's ARGB8888.
    texture = SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, renderer.Width(),
                                renderer.Height());
    if (!texture) {
      if (!textureFailed) Log::Error(std::string("Cannot show the frame: ") + SDL_GetError());
      textureFailed = true;
      textureWidth = textureHeight = 0;
      needsPresent = true;  // the frame drawn is still to be shown
      return false;
    }
    textureFailed = false;
    textureWidth = renderer.Width();
    textureHeight = renderer.Height();
  }
  SDL_UpdateTexture(texture, nullptr, renderer.Pixels(), renderer.Stride());
  SDL_SetRenderDrawColor(sdlRenderer, 0, 0, 0, 255);
  SDL_RenderClear(sdlRenderer);
  SDL_RenderCopy(sdlRenderer, texture, nullptr, nullptr);
  SDL_RenderPresent(sdlRenderer);
  needsPresent = false;
  presentedDraw = renderer.DrawCount();
  ++presentCount;
  return true;
}

}  // namespace Engine
