// Screenshots as PNG files, written for speed: the driver saves one after nearly every step of a
// scripted play, so a frame is compressed quickly (at a little more size) rather than tightly, a
// large one on several threads at once.
#pragma once

#include <cairo.h>

#include <string>

namespace Engine {

// Writes an ARGB32 image surface as an 8-bit RGBA PNG, or RGB when it is opaque (colours
// un-premultiplied as any reader expects). False with the reason in `problem` when the file cannot be written.
bool WritePng(cairo_surface_t* surface, const std::string& path, std::string& problem);

}  // namespace Engine
