// The drawing stack (Cairo, Pango with its fonts, librsvg, the GLib it all rests on, zlib) is
// loaded when it is first used rather than before main: with its own dependencies it is some forty
// libraries, which `--help`, an argument error or a headless run that never draws must not wait for.
// Every function of these libraries the engine calls is defined in DrawingLibraries.cpp; the first
// call loads the library. Without a library the calls do nothing and answer zero or null, and
// Problem says which library could not be loaded, so that drawing, text and pictures can each say so
// once and go on without it.
#pragma once

#include <initializer_list>
#include <string>

namespace Engine::DrawingLibraries {

enum class Library { Cairo, Pango, PangoCairo, Fontconfig, Rsvg, GLib, GObject, Gio, Zlib };

// Loads each of `libraries` (once per process); "" when they all load, else the first one's problem
// ("Cairo cannot be loaded (libcairo.so.2: cannot open shared object file: ...)").
std::string Problem(std::initializer_list<Library> libraries);

// Whether `libraries` are there; the first time for each `purpose` that they are not, logs the
// error "<purpose>: <problem>" ("Nothing can be drawn: Cairo cannot be loaded (...)").
bool Ready(std::initializer_list<Library> libraries, const char* purpose);

// Loads every library and reads fontconfig's configuration and font caches on a thread of its own
// (once per process), for a caller that has other work before it needs them: a window opening waits
// on the display server meanwhile, and a first frame draws its pictures before its texts. Calls of
// a library being loaded wait for it.
void LoadInBackground();
// Waits for that thread, if one runs: fontconfig, asked for its configuration while another thread
// reads it, would read every file a second time rather than wait.
void WaitForBackground();

}  // namespace Engine::DrawingLibraries
