// Kept apart from the tests: Xlib's macros (None, Bool, ...) clash with ordinary C++ names.
#ifdef KARV_HAVE_X11
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

bool ScreenPixel(SDL_Window* w, int x, int y, unsigned long& rgb) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  XSync(info.info.x11.display, False);
  XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return false;
  rgb = XGetPixel(image, 0, 0) & 0xffffff;
  XDestroyImage(image);
  return true;
}
#endif
