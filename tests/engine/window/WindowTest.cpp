// Opens real windows on a private X server (Xvfb, started and stopped here) and checks what reaches
// the screen and what comes back as events.
#include <gtest/gtest.h>

#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/window/Window.h"
#include "engine/core/Reset.h"

using namespace Engine;

// The pixel as the X server holds it for the window: what a screenshot shows (XScreenshot.cpp).
bool ScreenPixel(SDL_Window* w, int x, int y, unsigned long& rgb);

namespace {

// Tries each PATH entry in turn and returns the first executable Xvfb, or "" if there is none.
// With "/usr/bin:/bin" the first pass ends at the colon at 8 and tries "/usr/bin/Xvfb"; the next
// starts at 9, finds no further colon, tries "/bin/Xvfb" and leaves the loop.
std::string FindXvfb() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // `<=` lets a trailing colon still count as a last, empty entry; substr() accepts a start equal
  // to the size.
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    std::string candidate = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start) + "/Xvfb";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return "";
}

// One X server for all the tests of this file.
class XServer : public ::testing::Environment {
 public:
  // Stays -1 until the fork. TearDown() signals only a positive pid, because kill(-1, ...) would
  // reach every process the user may signal.
  static inline pid_t pid = -1;
  static inline std::string display;
  // Empty means the server is up. WindowTest::SetUp() compares the "not installed" text word for
  // word to choose between skipping and failing, so change both places together.
  static inline std::string problem;

  void SetUp() override {
    std::string xvfb = FindXvfb();
    if (xvfb.empty()) {
      problem = "Xvfb is not installed";
      return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
      problem = "no pipe";
      return;
    }
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      // With -displayfd the server picks a free display number itself and writes it to the
      // inherited pipe end. -noreset keeps it from resetting when its last client leaves, which
      // can happen between tests as windows close. The depth of 24 gives the 0xRRGGBB pixels the
      // tests compare.
      execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x1400x24", "-nolisten", "tcp",
            "-noreset", static_cast<char*>(nullptr));
      // Reached only if execl() failed. _exit() skips the exit handlers and buffered output copied
      // from the test process.
      _exit(127);
    }
    // The parent must drop its own write end: only then does a child that dies early show up as
    // end of file instead of a 20 s wait.
    close(fds[1]);
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Reads byte by byte up to the newline, so "99\n" gives "99" and the display ":99". A timeout
    // or end of file before the first digit leaves the number empty, which is reported below.
    while (poll(&p, 1, 20000) > 0) {
      char c;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (number.empty()) {
      problem = "Xvfb did not start";
      return;
    }
    display = ":" + number;
    // These variables must be in place before SDL first starts its video; environments are set up
    // before the first test runs, so they are.
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    // The software renderer reads back exactly what it presented.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    // ...into the window's own X image, not through an OpenGL surface.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
  }
  void TearDown() override {
    // SDL goes before the server is stopped, since Xlib by default ends the process when its
    // connection breaks.
    SDL_Quit();  // the windows only release their video subsystem; this also ends SDL's own services
    if (pid > 0) {
      kill(pid, SIGTERM);
      // Collects the ended child so that no zombie process is left.
      waitpid(pid, nullptr, 0);
    }
  }
};
// Registered during static initialisation, before main() runs the tests. GoogleTest takes
// ownership, so nothing here deletes it.
const auto* xServer = ::testing::AddGlobalTestEnvironment(new XServer);

// Gives each test a fresh renderer and a window that is not yet open; the test opens it with the
// size it needs and gathers translated events in `events`.
struct WindowTest : ::testing::Test {
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<Window> window;
  std::vector<WindowEvent> events;

  void SetUp() override {
    // A problem noted by the environment is turned into a result here, once per test: a missing
    // Xvfb skips, anything else fails. TearDown() still runs then, with both pointers null.
    if (!XServer::problem.empty()) {
      if (XServer::problem == "Xvfb is not installed") GTEST_SKIP() << XServer::problem;
      FAIL() << XServer::problem;
    }
    ResetAll();
    renderer = std::make_unique<Renderer>();
    window = std::make_unique<Window>(*renderer);
  }
  void TearDown() override {
    // The window was built on the renderer, so it is destroyed first.
    window.reset();
    renderer.reset();
    ResetAll();
  }
  // Appends to `events` and never empties it; a test that wants only later events clears the list
  // itself.
  void Pump(int waitMillis = 0) {
    window->PollEvents([&](const WindowEvent& e) { events.push_back(e); }, waitMillis);
  }
  // Waits (on the X server, not the clock) until an event of `type` came, at most ~5 s.
  bool WaitFor(WindowEvent::Type type) {
    // 50 rounds of up to 100 ms make the 5 s. The list is searched before pumping, so an event
    // gathered earlier satisfies the wait at once.
    for (int i = 0; i < 50; ++i) {
      for (const auto& e : events)
        if (e.type == type) return true;
      Pump(100);
    }
    return false;
  }
  // A full-window red picture with a blue square of 40 x 40 pixels at the bottom-left corner.
  void BuildScene() {
    Scene* scene = World::AddScene(std::make_unique<Scene>("Window"));
    SceneObject* back = scene->CreateRoot("Back");
    // Anchors on opposite corners with a zero size delta stretch the picture to the window,
    // whatever its size.
    back->Rect().SetAnchors({0, 0}, {1, 1});
    back->Rect().SetSizeDelta({0, 0});
    back->AddComponent<Image>()->SetColor(Color(1, 0, 0));
    SceneObject* square = scene->CreateRoot("Square");
    // With both anchors on one point the size delta is the size itself, and the zero pivot puts
    // the square's own corner on the window's. It is created after the background and shows on top
    // of it.
    square->Rect().SetAnchors({0, 0}, {0, 0});
    square->Rect().SetPivot({0, 0});
    square->Rect().SetSizeDelta({40, 40});
    square->AddComponent<Image>()->SetColor(Color(0, 0, 1));
  }
};

}  // namespace

// The 720 x 1280 stage only ever shrinks, by the smaller ratio. For 1920 x 1040 that is 1040/1280
// = 0.8125, and 720 * 0.8125 = 585. For 500 x 2000 it is 500/720, and 1280 * 500/720 = 888.9 is
// cut to 888, not rounded. No X server is needed.
TEST(WindowSize, PortraitStageScaledDownToFitTheDisplay) {
  struct Case {
    int displayW, displayH, width, height;
  } cases[] = {
      {1920, 1440, 720, 1280},  // fits: unchanged
      {1920, 1040, 585, 1040},  // too short: scaled to the height
      {500, 2000, 500, 888},    // too narrow: scaled to the width
      {0, 0, 720, 1280},        // unknown display
  };
  for (const Case& c : cases) {
    int w, h;
    Window::DefaultSize(c.displayW, c.displayH, w, h);
    EXPECT_EQ(w, c.width) << c.displayW << "x" << c.displayH;
    EXPECT_EQ(h, c.height) << c.displayW << "x" << c.displayH;
  }
}

TEST_F(WindowTest, PresentsTheRenderedFrame) {
  ASSERT_TRUE(window->Open({"Window test", 180, 320}));
  EXPECT_STREQ(SDL_GetWindowTitle(window->Handle()), "Window test") << "the title is the one handed in";
  EXPECT_EQ(Screen::Width(), window->PixelWidth());
  EXPECT_EQ(Screen::Height(), window->PixelHeight());
  EXPECT_EQ(window->PixelWidth(), 180);
  BuildScene();
  Pump();
  ASSERT_TRUE(window->Present());
#ifdef KARV_HAVE_X11
  unsigned long rgb = 0;
  ASSERT_TRUE(ScreenPixel(window->Handle(), 90, 100, rgb));
  EXPECT_EQ(rgb, 0xff0000u) << std::hex << rgb;
  // Row 310 of 320 is about 10 pixels above the bottom edge, inside the 40-pixel square.
  ASSERT_TRUE(ScreenPixel(window->Handle(), 10, 310, rgb));
  EXPECT_EQ(rgb, 0x0000ffu) << "the blue square sits at the bottom-left: y up in the scene, down on screen " << std::hex
                            << rgb;
#else
  std::uint32_t pixel = 0;
  SDL_Rect one{90, 100, 1, 1};
  // Reads one pixel back from the window's renderer instead of the X server; 4 is the byte length
  // of a one-pixel row, and the mask below drops the alpha.
  ASSERT_EQ(SDL_RenderReadPixels(SDL_GetRenderer(window->Handle()), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0);
  EXPECT_EQ(pixel & 0xffffff, 0xff0000u);
#endif
}

TEST_F(WindowTest, PresentsOnlyWhatIsNew) {
  ASSERT_TRUE(window->Open({"Idle", 120, 200}));
  BuildScene();
  Pump();
  EXPECT_TRUE(window->Present());
  std::int64_t draws = renderer->DrawCount(), presents = window->PresentCount();
  // Thirty frames without a change must neither draw nor present, so both counters stay where the
  // first Present() left them.
  for (int frame = 0; frame < 30; ++frame) {
    Pump();
    window->Present();
  }
  EXPECT_EQ(renderer->DrawCount(), draws);
  EXPECT_EQ(window->PresentCount(), presents);
  World::FindByName("Square")->Rect().SetAnchoredPosition({10, 10});
  EXPECT_TRUE(window->Present());
  // A frame drawn by someone else (a screenshot) is still shown.
  World::FindByName("Square")->Rect().SetAnchoredPosition({20, 20});
  // This draw uses up the change before Present() sees it. Present() must still show the frame,
  // and only the call after that has nothing new.
  renderer->Render();
  EXPECT_TRUE(window->Present());
  EXPECT_FALSE(window->Present());
}

TEST_F(WindowTest, ResizingSetsTheScreenSize) {
  ASSERT_TRUE(window->Open({"Resize", 180, 320}));
  BuildScene();
  Pump();
  window->Present();
  SDL_SetWindowSize(window->Handle(), 240, 400);
  ASSERT_TRUE(WaitFor(WindowEvent::Type::Resized));
  // Takes the last resize, as more than one may have arrived. The pointer stays valid only while
  // nothing is added to `events`, so don't pump before the checks.
  const WindowEvent* resized = nullptr;
  for (const auto& e : events)
    if (e.type == WindowEvent::Type::Resized) resized = &e;
  EXPECT_EQ(resized->width, 240);
  EXPECT_EQ(resized->height, 400);
  EXPECT_EQ(Screen::Width(), 240);
  EXPECT_EQ(Screen::Height(), 400);
  EXPECT_TRUE(window->Present());
  EXPECT_EQ(renderer->Width(), 240);
}

TEST_F(WindowTest, AResizedWindowKeepsALetterboxedStageInShape) {
  ASSERT_TRUE(window->Open({"Letterbox", 180, 320}));
  Scene* scene = World::AddScene(std::make_unique<Scene>("Stage"));
  SceneObject* canvas = scene->CreateRoot("Canvas");
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {180, 320};
  scaler->letterbox = true;
  SceneObject* paper = canvas->AddChild("Paper");
  paper->Rect().SetAnchors({0, 0}, {1, 1});
  paper->Rect().SetSizeDelta({0, 0});
  paper->AddComponent<Image>()->SetColor(Color(0, 0, 1));
  Pump();
  // The scale is the smaller of 360/180 = 2 and 320/320 = 1, so the stage stays 180 wide and the
  // other 180 pixels are split into two bars.
  SDL_SetWindowSize(window->Handle(), 360, 320);  // twice as wide: bars of 90 pixels at the sides
  ASSERT_TRUE(WaitFor(WindowEvent::Type::Resized));
  // Lets the scaler work with the new screen size before the frame is presented and the bounds are
  // read.
  World::UpdateComponents();
  ASSERT_TRUE(window->Present());
  EXPECT_EQ(canvas->Rect().WorldBounds(), Rect(90, 0, 180, 320));
#ifdef KARV_HAVE_X11
  unsigned long rgb = 0;
  ASSERT_TRUE(ScreenPixel(window->Handle(), 40, 160, rgb));
  EXPECT_EQ(rgb, 0x000000u) << "a bar " << std::hex << rgb;
  ASSERT_TRUE(ScreenPixel(window->Handle(), 180, 160, rgb));
  EXPECT_EQ(rgb, 0x0000ffu) << "the stage " << std::hex << rgb;
  ASSERT_TRUE(ScreenPixel(window->Handle(), 320, 160, rgb));
  EXPECT_EQ(rgb, 0x000000u) << "the other bar " << std::hex << rgb;
#endif
}

TEST_F(WindowTest, TranslatesPointerKeysAndQuit) {
  ASSERT_TRUE(window->Open({"Events", 200, 400}));
  Pump();
  events.clear();
  auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); };
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 50;
  e.button.y = 60;
  push(e);
  e = {};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 55;
  e.motion.y = 66;
  push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 56;
  e.button.y = 67;
  push(e);
  e = {};
  e.type = SDL_FINGERDOWN;
  // The finger's own id is not passed on: 7 comes back as pointer 1, while the mouse is pointer 0.
  e.tfinger.fingerId = 7;
  // SDL gives finger positions as fractions of the window: 0.5 * 200 and 0.25 * 400 both make 100.
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  push(e);
  e.type = SDL_FINGERUP;
  push(e);
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_ESCAPE;
  push(e);
  e.key.keysym.sym = SDLK_AC_BACK;
  push(e);
  e.key.keysym.sym = SDLK_a;  // other keys are not ours
  push(e);
  e = {};
  e.type = SDL_QUIT;
  push(e);
  Pump();

  using T = WindowEvent::Type;
  // Nine events were pushed and the letter key yields none, which leaves eight. Resizes are left
  // out because the window system may send them by itself.
  std::vector<WindowEvent> relevant;
  for (const auto& ev : events)
    if (ev.type != T::Resized) relevant.push_back(ev);
  ASSERT_EQ(relevant.size(), 8u);
  struct Expected {
    T type;
    float x, y;
    int pointer;
  } expected[] = {
      {T::PointerDown, 50, 60, 0}, {T::PointerMove, 55, 66, 0},
      {T::PointerUp, 56, 67, 0},   {T::PointerDown, 100, 100, 1},
      {T::PointerUp, 100, 100, 1}, {T::Back, 0, 0, 0},
      {T::Back, 0, 0, 0},          {T::Quit, 0, 0, 0},
  };
  for (size_t i = 0; i < relevant.size(); ++i) {
    EXPECT_EQ(relevant[i].type, expected[i].type) << i;
    EXPECT_FLOAT_EQ(relevant[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(relevant[i].y, expected[i].y) << i;
    EXPECT_EQ(relevant[i].pointerId, expected[i].pointer) << i;
  }
  // The pushed motion has no button state of its own, so `pressed` has to come from the
  // button-down before it.
  EXPECT_TRUE(relevant[1].pressed) << "a move while the button is held is a drag";
}

TEST(WindowHeadless, NothingTouchesVideoBeforeOpen) {
  ResetAll();
  Renderer renderer;
  {
    // The inner scope destroys the window before the check below, so neither building, polling,
    // presenting nor destroying an unopened window may start SDL's video.
    Window window(renderer);
    window.PollEvents([](const WindowEvent&) { ADD_FAILURE() << "no events without a window"; });
    EXPECT_FALSE(window.Present());
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}
