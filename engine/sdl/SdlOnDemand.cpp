/*
 * Defines the SDL functions the engine calls as forwarders that share one OnDemandLibrary object.
 * Each ON_DEMAND_SDL line names a function's result type, parameters, arguments and the answer
 * given when SDL cannot be had, so callers use the plain SDL API either way. SDL_GetError is
 * written out by hand, because without SDL its answer is a message made at run time rather than a
 * constant.
 */
#include "engine/sdl/SdlOnDemand.h"

#include <SDL.h>

#include "engine/core/OnDemandLibrary.h"

namespace Engine::SdlOnDemand {

namespace {
// Never destroyed: the library's threads and callbacks may run to the end of the process.
OnDemandLibrary& Sdl() {
  // Built on the first call, so a forwarder reached while another file's statics are still being
  // set up finds it ready. The first name is the versioned library, the second the unversioned one
  // that development packages usually bring.
  static auto* sdl = new OnDemandLibrary("SDL2", {"libSDL2-2.0.so.0", "libSDL2.so"});
  return *sdl;
}
}  // namespace

bool Loaded() { return Sdl().Load(); }

}  // namespace Engine::SdlOnDemand

// One definition per function; `fallback` is what the call answers without SDL.
#define ON_DEMAND_SDL(result, name, params, args, fallback) \
  ON_DEMAND_FUNCTION(Engine::SdlOnDemand::Sdl(), result, name, params, args, fallback)

// Each fallback follows SDL's own way of reporting failure: -1 for status codes, nullptr for
// things not created, and nothing after the last comma for void functions. The event calls answer
// 0, meaning no event, so a loop that drains the queue ends. Size queries leave w and h unwritten,
// so callers should give them a value first.
ON_DEMAND_SDL(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
ON_DEMAND_SDL(void, SDL_QuitSubSystem, (Uint32 flags), (flags), )
ON_DEMAND_SDL(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value), SDL_FALSE)
ON_DEMAND_SDL(SDL_bool, SDL_SetHintWithPriority, (const char* name, const char* value, SDL_HintPriority priority),
              (name, value, priority), SDL_FALSE)
ON_DEMAND_SDL(const char*, SDL_GetHint, (const char* name), (name), nullptr)
ON_DEMAND_SDL(const char*, SDL_GetCurrentAudioDriver, (void), (), nullptr)
ON_DEMAND_SDL(int, SDL_GetDisplayUsableBounds, (int index, SDL_Rect* rect), (index, rect), -1)
ON_DEMAND_SDL(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),
              (title, x, y, w, h, flags), nullptr)
ON_DEMAND_SDL(void, SDL_DestroyWindow, (SDL_Window * window), (window), )
ON_DEMAND_SDL(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h), )
ON_DEMAND_SDL(void, SDL_GetWindowSizeInPixels, (SDL_Window * window, int* w, int* h), (window, w, h), )
ON_DEMAND_SDL(SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags), (window, index, flags),
              nullptr)
ON_DEMAND_SDL(void, SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer), )
ON_DEMAND_SDL(int, SDL_GetRendererOutputSize, (SDL_Renderer * renderer, int* w, int* h), (renderer, w, h), -1)
ON_DEMAND_SDL(SDL_Texture*, SDL_CreateTexture, (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),
              (renderer, format, access, w, h), nullptr)
ON_DEMAND_SDL(void, SDL_DestroyTexture, (SDL_Texture * texture), (texture), )
ON_DEMAND_SDL(int, SDL_UpdateTexture, (SDL_Texture * texture, const SDL_Rect* rect, const void* pixels, int pitch),
              (texture, rect, pixels, pitch), -1)
ON_DEMAND_SDL(int, SDL_SetRenderDrawColor, (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a),
              (renderer, r, g, b, a), -1)
ON_DEMAND_SDL(int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer), -1)
ON_DEMAND_SDL(int, SDL_RenderCopy,
              (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* from, const SDL_Rect* to),
              (renderer, texture, from, to), -1)
ON_DEMAND_SDL(void, SDL_RenderPresent, (SDL_Renderer * renderer), (renderer), )
ON_DEMAND_SDL(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
ON_DEMAND_SDL(int, SDL_WaitEventTimeout, (SDL_Event * event, int timeout), (event, timeout), 0)
ON_DEMAND_SDL(SDL_RWops*, SDL_RWFromFile, (const char* file, const char* mode), (file, mode), nullptr)
ON_DEMAND_SDL(SDL_AudioSpec*, SDL_LoadWAV_RW,
              (SDL_RWops * source, int freeSource, SDL_AudioSpec* spec, Uint8** buffer, Uint32* length),
              (source, freeSource, spec, buffer, length), nullptr)
ON_DEMAND_SDL(void, SDL_FreeWAV, (Uint8 * buffer), (buffer), )

extern "C" const char* SDLCALL SDL_GetError(void) {
  // Looked up once and kept, even when the result is null, so a failed lookup is not tried again
  // here. The name is searched for in the library because a plain call to SDL_GetError would come
  // straight back to this definition.
  static const auto function = Engine::SdlOnDemand::Sdl().Find<decltype(&::SDL_GetError)>("SDL_GetError");
  return function != nullptr ? function() : Engine::SdlOnDemand::Sdl().Problem().c_str();
}
