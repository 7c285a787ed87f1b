// SDL2 loaded when it is first called rather than before main. SDL brings some fifty libraries with
// it (X11, Wayland, sound servers and their codecs), which a headless run never needs. The functions
// of SDL the engine calls are defined here, in the program itself: the first call opens the library
// and every call goes on to SDL's own function. Without the library they do nothing, return 0 or
// nullptr, SDL_InitSubSystem fails, and SDL_GetError says what could not be loaded.
// A function of SDL called without a definition here still works: the build then links SDL as
// usual, and it is loaded before main again.
#pragma once

namespace Engine::SdlOnDemand {

// Whether SDL has been loaded (by a call, or by the linker before main).
bool Loaded();

}  // namespace Engine::SdlOnDemand
