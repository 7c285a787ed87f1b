// The SVG check: whatever it lets through, the system's SVG library reads and draws without
// aborting the process.
#include <librsvg/rsvg.h>

#include <cstdint>
#include <string>

#include "engine/render/SvgCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string problem;
  if (!Engine::SvgCheck::Check(text, problem)) return 0;
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(data, size, &error);
  if (error) g_error_free(error);
  if (!handle) return 0;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 48, 48);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, 48, 48};
  error = nullptr;
  rsvg_handle_render_document(handle, cr, &viewport, &error);
  if (error) g_error_free(error);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  return 0;
}
