#include "engine/render/SvgLibrary.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/prefs/DurableReplace.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/DrawingLibraries.h"
#include "engine/render/RasterStore.h"
#include "engine/render/SvgCheck.h"

namespace Engine {

namespace {
// Document units are CSS pixels, as the layout measures them.
constexpr double DOCUMENT_DPI = 96;
// Hit tests read a raster of at most this many pixels along its longer side: finer than a finger.
constexpr double HIT_RASTER_SIDE = 256;
// What an element draws is measured on a recording of its drawing, whose box Cairo gives in whole
// recording units: first at one a document unit, which costs little even for a masked element (its
// mask is drawn at that scale), then, for an element that turns out to need it, at FINE_MEASURE_SCALE
// a unit. Much finer and texts, their font sizes scaled up with it, are more than FreeType will make
// glyphs for.
constexpr double FINE_MEASURE_SCALE = 4;
// An edge of librsvg's box moves in to the drawn box only when that lies clearly inside it.
constexpr double MEASURE_TOLERANCE = 2 / FINE_MEASURE_SCALE;
// Put at the start of the copy measured, so that paint made transparent counts as drawn: an
// invisible rectangle giving an icon its frame is what the artist meant its size to be.
constexpr const char* OPAQUE_STYLE =
    "<style>*{opacity:1!important;fill-opacity:1!important;stroke-opacity:1!important;stop-opacity:1!important}</"
    "style>";

// A handle on an SVG document's text; references inside resolve as from `path`. nullptr with `why`.
RsvgHandle* OpenHandle(const std::string& text, const std::string& path, std::string& why) {
  GError* error = nullptr;
  GInputStream* stream = g_memory_input_stream_new_from_data(text.data(), static_cast<gssize>(text.size()), nullptr);
  GFile* base = g_file_new_for_path(path.c_str());
  RsvgHandle* handle = rsvg_handle_new_from_stream_sync(stream, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
  g_object_unref(base);
  g_object_unref(stream);
  if (!handle) why = error ? error->message : "unknown error";
  if (error) g_error_free(error);
  if (handle) rsvg_handle_set_dpi(handle, DOCUMENT_DPI);
  return handle;
}

// The document's text with OPAQUE_STYLE first inside its root element; "" when the root is not a
// plain <svg> element (a style put there would not apply).
std::string WithOpaquePaint(const std::string& text) {
  std::size_t at = 0;
  for (;;) {
    at = text.find("<svg", at);
    if (at == std::string::npos) return "";
    const char after = at + 4 < text.size() ? text[at + 4] : '\0';
    if (after == '>' || after == ' ' || after == '\t' || after == '\n' || after == '\r') break;
    at += 4;
  }
  char quote = 0;
  for (std::size_t i = at + 4; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      if (text[i - 1] == '/') return "";  // an empty document
      return text.substr(0, i + 1) + OPAQUE_STYLE + text.substr(i + 1);
    }
  }
  return "";
}

// The box of what `layer` draws, from the operations librsvg issues for it: recorded at `scale`
// recording units a document unit, never rasterised. False when it draws nothing or its drawing failed.
bool DrawnBox(RsvgHandle* handle, const std::string& layer, const RsvgRectangle& viewport, double scale,
              RsvgRectangle& box) {
  cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
  cairo_t* cr = cairo_create(recording);
  cairo_scale(cr, scale, scale);
  GError* error = nullptr;
  bool ok = rsvg_handle_render_layer(handle, cr, layer.c_str(), &viewport, &error);
  if (error) g_error_free(error);
  ok = ok && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  double x = 0, y = 0, w = 0, h = 0;
  cairo_recording_surface_ink_extents(recording, &x, &y, &w, &h);
  ok = ok && cairo_surface_status(recording) == CAIRO_STATUS_SUCCESS && w > 0 && h > 0;
  cairo_surface_destroy(recording);
  if (ok) box = RsvgRectangle{x / scale, y / scale, w / scale, h / scale};
  return ok;
}

Rect ToRect(const RsvgRectangle& r) {
  return Rect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
              static_cast<float>(r.height));
}

// librsvg's ink box holds all that is drawn, but is too large for some elements: a stroked shape's
// takes in the origin of its user space (a stroked line near a corner reaches to the document's
// corner), and a rotated or nested transform has the box of its box measured again. So each edge
// moves in to the drawn box where that lies clearly inside it; elsewhere librsvg's exact figure stays.
// Whether an edge of the drawn box lies inside librsvg's box at all.
bool InsideSomewhere(const RsvgRectangle& drawn, const RsvgRectangle& ink) {
  return drawn.x > ink.x || drawn.y > ink.y || drawn.x + drawn.width < ink.x + ink.width ||
         drawn.y + drawn.height < ink.y + ink.height;
}

Rect Tightened(const RsvgRectangle& ink, const RsvgRectangle& drawn) {
  double x0 = ink.x, y0 = ink.y, x1 = ink.x + ink.width, y1 = ink.y + ink.height;
  const bool left = drawn.x > x0 + MEASURE_TOLERANCE, top = drawn.y > y0 + MEASURE_TOLERANCE;
  const bool right = drawn.x + drawn.width < x1 - MEASURE_TOLERANCE;
  const bool bottom = drawn.y + drawn.height < y1 - MEASURE_TOLERANCE;
  if (left) x0 = drawn.x;
  if (top) y0 = drawn.y;
  if (right) x1 = drawn.x + drawn.width;
  if (bottom) y1 = drawn.y + drawn.height;
  if (!left && !right && !top && !bottom) return ToRect(ink);
  return ToRect(RsvgRectangle{x0, y0, x1 - x0, y1 - y0});
}
}  // namespace

SvgLibrary& SvgLibrary::Instance() {
  static SvgLibrary library;
  return library;
}

SvgLibrary::Document::~Document() {
  if (handle) g_object_unref(handle);
  if (measuring) g_object_unref(measuring);
}

void SvgLibrary::ReportOnce(const std::string& sprite, const std::string& message) {
  if (reported.insert(sprite).second) Log::Error(message);
}

void SvgLibrary::Clear() {
  hitRasters.clear();
  documents.clear();
  reported.clear();
  boundsCache.Clear();
}

cairo_surface_t* SvgLibrary::HitRaster(const std::string& sprite) {
  auto it = hitRasters.find(sprite);
  if (it == hitRasters.end()) {
    cairo_surface_t* raster = nullptr;
    Rect bounds;
    if (Bounds(sprite, bounds) && bounds.width > 0 && bounds.height > 0) {
      double scale = HIT_RASTER_SIDE / std::max(bounds.width, bounds.height);
      const int w = std::max(1, static_cast<int>(std::lround(bounds.width * scale)));
      const int h = std::max(1, static_cast<int>(std::lround(bounds.height * scale)));
      // One size per sprite, made on a tap: kept at once, so that a later run's taps need no librsvg.
      const std::string kept = KeptKey(sprite, w, h);
      raster = kept.empty() ? nullptr : RasterStore::Shared().Find(kept, RasterStore::Exactly(w, h));
      if (!raster && (raster = Rasterise(sprite, w, h)) && !kept.empty()) RasterStore::Shared().Store(kept, raster);
    }
    it = hitRasters.emplace(sprite, raster).first;
  }
  return it->second.get();
}

float SvgLibrary::AlphaAt(const std::string& sprite, Vector2 fraction) {
  cairo_surface_t* raster = HitRaster(sprite);
  if (!raster) return -1;
  if (!(fraction.x >= 0 && fraction.x <= 1 && fraction.y >= 0 && fraction.y <= 1)) return 0;
  int w = cairo_image_surface_get_width(raster), h = cairo_image_surface_get_height(raster);
  int x = std::min(w - 1, static_cast<int>(fraction.x * w)), y = std::min(h - 1, static_cast<int>(fraction.y * h));
  const unsigned char* row = cairo_image_surface_get_data(raster) + y * cairo_image_surface_get_stride(raster);
  return static_cast<float>(reinterpret_cast<const std::uint32_t*>(row)[x] >> 24) / 255.0f;
}

bool SvgLibrary::DrawnBounds(const std::string& sprite, Rect& drawn) {
  cairo_surface_t* raster = HitRaster(sprite);
  Rect bounds;
  if (!raster || !Bounds(sprite, bounds)) return false;
  const int w = cairo_image_surface_get_width(raster), h = cairo_image_surface_get_height(raster);
  const int stride = cairo_image_surface_get_stride(raster);
  const unsigned char* data = cairo_image_surface_get_data(raster);
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + y * stride);
    for (int x = 0; x < w; ++x)
      if (row[x] >> 24) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  if (x1 < 0) return false;
  const float kx = bounds.width / w, ky = bounds.height / h;
  drawn = Rect(bounds.x + x0 * kx, bounds.y + y0 * ky, (x1 + 1 - x0) * kx, (y1 + 1 - y0) * ky);
  return true;
}

SvgLibrary::Document* SvgLibrary::Load(const std::string& file, const std::string& sprite) {
  auto found = documents.find(file);
  if (found != documents.end()) {
    if (!found->second) ReportOnce(sprite, "Sprite " + sprite + " cannot be drawn: " + file + " did not load.");
    return found->second.get();
  }
  std::unique_ptr<Document>& slot = documents[file];
  std::string path = Assets::Resolve(file);
  if (path.empty()) {
    ReportOnce(sprite, "Sprite file not found: " + file);
    return nullptr;
  }
  if (!g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) {
    ReportOnce(sprite, "Sprite file not found: " + file);
    return nullptr;
  }
  std::string text;
  if (!Assets::ReadText(file, text)) return nullptr;  // reported, with the reason
  // The library trusts its input (a huge font size aborts inside it), so nothing unchecked reaches it.
  std::string problem;
  if (!SvgCheck::Check(text, problem)) {
    ReportOnce(sprite, "Broken SVG file " + file + ": " + problem + "; the picture is refused");
    return nullptr;
  }
  std::string why;
  RsvgHandle* handle = OpenHandle(text, path, why);
  if (!handle) {
    ReportOnce(sprite, "Broken SVG file " + file + ": " + why);
    return nullptr;
  }
  auto doc = std::make_unique<Document>();
  doc->handle = handle;
  doc->file = file;
  doc->path = path;
  doc->transparentPaint = text.find("opacity") != std::string::npos;
  gdouble w = 0, h = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
    // No absolute width and height: fall back to the view box, which is what the art is drawn in.
    gboolean hasW, hasH, hasViewBox;
    RsvgLength lw, lh;
    RsvgRectangle viewBox;
    rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasViewBox, &viewBox);
    if (hasViewBox) {
      w = viewBox.width;
      h = viewBox.height;
    }
  }
  if (!(w > 0) || !(h > 0)) {
    ReportOnce(sprite, "Broken SVG file " + file + ": the document has no size (width and height or viewBox).");
    return nullptr;
  }
  doc->width = w;
  doc->height = h;
  slot = std::move(doc);
  return slot.get();
}

bool SvgLibrary::Lookup(const std::string& sprite, SpriteRef& ref) {
  if (sprite.empty()) return false;
  using DrawingLibraries::Library;
  if (!DrawingLibraries::Ready({Library::GLib, Library::GObject, Library::Gio, Library::Cairo, Library::Rsvg},
                               "No picture can be shown"))
    return false;
  size_t hash = sprite.find('#');
  std::string file = sprite.substr(0, hash);
  std::string id = hash == std::string::npos ? "" : sprite.substr(hash + 1);
  Document* doc = Load(file, sprite);
  if (!doc) return false;
  ref.document = doc;
  ref.id = id;
  if (id.empty()) {
    ref.bounds = Rect(0, 0, static_cast<float>(doc->width), static_cast<float>(doc->height));
    return true;
  }
  auto known = doc->elementBounds.find(id);
  if (known != doc->elementBounds.end()) {
    ref.bounds = known->second;
    return true;
  }
  if (doc->hasElement.count(id)) return false;  // already found missing and reported
  // Measured in an earlier run on the same content: asking librsvg again walks the whole document.
  UseBoundsCache();
  if (boundsCache.Find(sprite, ref.bounds)) {
    doc->hasElement[id] = true;
    doc->elementBounds[id] = ref.bounds;
    return true;
  }
  const bool ok = Measure(*doc, id, ref.bounds);
  doc->hasElement[id] = ok;
  if (!ok) {
    ReportOnce(sprite, "Sprite element not found: #" + id + " in " + file);
    return false;
  }
  doc->elementBounds[id] = ref.bounds;
  return true;
}

bool SvgLibrary::Measure(Document& doc, const std::string& id, Rect& bounds) {
  const std::string layer = "#" + id;
  if (!rsvg_handle_has_sub(doc.handle, layer.c_str())) return false;
  const RsvgRectangle viewport{0, 0, doc.width, doc.height};
  RsvgRectangle ink{}, logical{};
  GError* error = nullptr;
  const bool ok = rsvg_handle_get_geometry_for_layer(doc.handle, layer.c_str(), &viewport, &ink, &logical, &error);
  if (error) g_error_free(error);
  if (!ok) return false;
  // An element that paints nothing (an empty group, a tap region) still has a place: its logical box.
  if (!(ink.width > 0 && ink.height > 0)) {
    bounds = ToRect(logical);
    return true;
  }
  if (doc.transparentPaint && !doc.measuringTried) {
    doc.measuringTried = true;
    // Read again rather than kept from Load: most documents are never measured (their bounds are
    // kept on disk), and the text is checked again as it may have changed on disk since.
    std::string text, why;
    if (Assets::ReadText(doc.file, text) && SvgCheck::Check(text, why) && !(text = WithOpaquePaint(text)).empty())
      doc.measuring = OpenHandle(text, doc.path, why);
  }
  // Rounded out to whole units, the first measure lies inside librsvg's box only where that is too large.
  RsvgHandle* measuring = doc.transparentPaint ? doc.measuring : doc.handle;
  RsvgRectangle drawn{}, finer{};
  if (!measuring || !DrawnBox(measuring, layer, viewport, 1, drawn) || !InsideSomewhere(drawn, ink)) {
    bounds = ToRect(ink);
    return true;
  }
  if (DrawnBox(measuring, layer, viewport, FINE_MEASURE_SCALE, finer)) drawn = finer;
  bounds = Tightened(ink, drawn);
  return true;
}

// Kept with the saved game, where there is one on disk.
void SvgLibrary::UseBoundsCache() {
  boundsCache.Use(Preferences::IsPersistent() ? Store::FolderOf(Preferences::Path()) + "/sprite-bounds.cache" : "");
}

bool SvgLibrary::Bounds(const std::string& sprite, Rect& bounds) {
  UseBoundsCache();
  if (boundsCache.Find(sprite, bounds)) return true;
  SpriteRef ref;
  if (!Lookup(sprite, ref)) return false;
  bounds = ref.bounds;
  boundsCache.Store(sprite, bounds);
  return true;
}

std::string SvgLibrary::KeptKey(const std::string& sprite, int width, int height) {
  if (width <= 0 || height <= 0 || sprite.empty() || !RasterStore::Shared().Keeps()) return "";
  UseBoundsCache();
  const std::uint64_t content = boundsCache.ContentHash(sprite.substr(0, sprite.find('#')));
  if (content == 0) return "";
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(content));
  // A raster is cut to the sprite's bounds: one made by an earlier measure is not the same picture.
  return std::string("svg\x1f") + SpriteBoundsCache::MEASURE + '\x1f' + sprite + '\x1f' + hex + '\x1f' +
         std::to_string(width) + 'x' + std::to_string(height);
}

cairo_surface_t* SvgLibrary::Rasterise(const std::string& sprite, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  SpriteRef ref;
  if (!Lookup(sprite, ref)) return nullptr;
  if (!(ref.bounds.width > 0) || !(ref.bounds.height > 0)) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    ReportOnce(sprite + "@" + std::to_string(width) + "x" + std::to_string(height),
               "Out of memory rasterising " + sprite);
    return nullptr;
  }
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, width / ref.bounds.width, height / ref.bounds.height);
  cairo_translate(cr, -ref.bounds.x, -ref.bounds.y);
  RsvgRectangle viewport{0, 0, ref.document->width, ref.document->height};
  GError* error = nullptr;
  gboolean ok = ref.id.empty()
                    ? rsvg_handle_render_document(ref.document->handle, cr, &viewport, &error)
                    : rsvg_handle_render_layer(ref.document->handle, cr, ("#" + ref.id).c_str(), &viewport, &error);
  if (!ok) {
    ReportOnce(sprite + "@render",
               "Sprite " + sprite + " could not be drawn: " + (error ? error->message : "unknown error"));
  }
  if (error) g_error_free(error);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

}  // namespace Engine
