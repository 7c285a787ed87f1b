/*
 * Turns sprite names into bounds, rasters and alpha values, parsing an SVG file at most once
 * between calls of Clear. Lookup splits a name into file and id, gets the document from Load and
 * finds the element's box; Rasterise draws from the result. Bounds tries kept measurements before
 * Lookup, and AlphaAt tries RasterStore before drawing, so both can answer without parsing.
 * Missing files and ids are remembered too, as null entries or false flags.
 */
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
}  // namespace

SvgLibrary& SvgLibrary::Instance() {
  static SvgLibrary library;
  return library;
}

SvgLibrary::Document::~Document() {
  if (handle) g_object_unref(handle);
}

// Once a key is in the set, a different message under the same key is dropped too.
void SvgLibrary::ReportOnce(const std::string& sprite, const std::string& message) {
  if (reported.insert(sprite).second) Log::Error(message);
}

// A SpriteRef holds a bare pointer into documents, so none may be used after this call.
void SvgLibrary::Clear() {
  hitRasters.clear();
  documents.clear();
  reported.clear();
  boundsCache.Clear();
}

float SvgLibrary::AlphaAt(const std::string& sprite, Vector2 fraction) {
  auto it = hitRasters.find(sprite);
  if (it == hitRasters.end()) {
    cairo_surface_t* raster = nullptr;
    Rect bounds;
    if (Bounds(sprite, bounds) && bounds.width > 0 && bounds.height > 0) {
      // Bounds of 100 x 50 give a scale of 2.56 and a raster of 256 x 128. The floor of 1 keeps a
      // thin sprite from losing a side: 1000 x 1 would round to 256 x 0.
      double scale = HIT_RASTER_SIDE / std::max(bounds.width, bounds.height);
      const int w = std::max(1, static_cast<int>(std::lround(bounds.width * scale)));
      const int h = std::max(1, static_cast<int>(std::lround(bounds.height * scale)));
      // One size per sprite, made on a tap: kept at once, so that a later run's taps need no librsvg.
      const std::string kept = KeptKey(sprite, w, h);
      raster = kept.empty() ? nullptr : RasterStore::Shared().Find(kept);
      if (!raster && (raster = Rasterise(sprite, w, h)) && !kept.empty()) RasterStore::Shared().Store(kept, raster);
    }
    // A null raster is entered too, so an unknown sprite is not looked up again on every tap.
    it = hitRasters.emplace(sprite, raster).first;
  }
  cairo_surface_t* raster = it->second.get();
  if (!raster) return -1;
  // Written so that NaN also counts as outside.
  if (!(fraction.x >= 0 && fraction.x <= 1 && fraction.y >= 0 && fraction.y <= 1)) return 0;
  int w = cairo_image_surface_get_width(raster), h = cairo_image_surface_get_height(raster);
  // A fraction of exactly 1 would land one past the end (256 in a row of 256), hence the clamp.
  int x = std::min(w - 1, static_cast<int>(fraction.x * w)), y = std::min(h - 1, static_cast<int>(fraction.y * h));
  const unsigned char* row = cairo_image_surface_get_data(raster) + y * cairo_image_surface_get_stride(raster);
  // ARGB32 pixels are native-endian 32-bit words with alpha in the top byte, so the shift holds
  // for either byte order.
  return static_cast<float>(reinterpret_cast<const std::uint32_t*>(row)[x] >> 24) / 255.0f;
}

SvgLibrary::Document* SvgLibrary::Load(const std::string& file, const std::string& sprite) {
  auto found = documents.find(file);
  if (found != documents.end()) {
    if (!found->second) ReportOnce(sprite, "Sprite " + sprite + " cannot be drawn: " + file + " did not load.");
    return found->second.get();
  }
  // The entry starts as nullptr and is filled only at the end, so every early return below leaves
  // the failure on record and the file is not read again.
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
  GError* error = nullptr;
  // The stream reads the string's bytes in place, so text must outlive it; parsing is finished
  // when the handle is returned.
  GInputStream* stream = g_memory_input_stream_new_from_data(text.data(), static_cast<gssize>(text.size()), nullptr);
  GFile* base = g_file_new_for_path(path.c_str());  // references inside resolve as from the file
  RsvgHandle* handle = rsvg_handle_new_from_stream_sync(stream, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &error);
  g_object_unref(base);
  g_object_unref(stream);
  if (!handle) {
    std::string why = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    ReportOnce(sprite, "Broken SVG file " + file + ": " + why);
    return nullptr;
  }
  // Must come before the sizes are asked: a width of 1in becomes 96 pixels through it.
  rsvg_handle_set_dpi(handle, DOCUMENT_DPI);
  // From here the Document owns the handle, so the return for a missing size below releases it as
  // well.
  auto doc = std::make_unique<Document>();
  doc->handle = handle;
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
  // "art/x.svg#Head" gives the file "art/x.svg" and the id "Head"; a name without '#', or with
  // nothing after it, means the whole document.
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
  // An id known to exist has its bounds stored as well and was answered above, so an entry met
  // here can only be false.
  if (doc->hasElement.count(id)) return false;  // already found missing and reported
  // Measured in an earlier run on the same content: asking librsvg again walks the whole document.
  UseBoundsCache();
  if (boundsCache.Find(sprite, ref.bounds)) {
    doc->hasElement[id] = true;
    doc->elementBounds[id] = ref.bounds;
    return true;
  }
  std::string layer = "#" + id;
  bool ok = rsvg_handle_has_sub(doc->handle, layer.c_str());
  RsvgRectangle ink{}, logical{};
  if (ok) {
    // A viewport of the document's own size makes librsvg answer in document units, the ones
    // Rasterise maps from.
    RsvgRectangle viewport{0, 0, doc->width, doc->height};
    GError* error = nullptr;
    ok = rsvg_handle_get_geometry_for_layer(doc->handle, layer.c_str(), &viewport, &ink, &logical, &error);
    if (error) g_error_free(error);
  }
  doc->hasElement[id] = ok;
  if (!ok) {
    ReportOnce(sprite, "Sprite element not found: #" + id + " in " + file);
    return false;
  }
  // An element that paints nothing (an empty group) still has a place: use its logical box.
  if (!(ink.width > 0 && ink.height > 0)) ink = logical;
  ref.bounds = Rect(static_cast<float>(ink.x), static_cast<float>(ink.y), static_cast<float>(ink.width),
                    static_cast<float>(ink.height));
  doc->elementBounds[id] = ref.bounds;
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
  // A failure is not stored: for a missing file or id, the null document or false flag met in
  // Lookup ends the next call early.
  if (!Lookup(sprite, ref)) return false;
  bounds = ref.bounds;
  boundsCache.Store(sprite, bounds);
  return true;
}

std::string SvgLibrary::KeptKey(const std::string& sprite, int width, int height) {
  if (width <= 0 || height <= 0 || sprite.empty() || !RasterStore::Shared().Keeps()) return "";
  UseBoundsCache();
  // The hash covers the whole file, so an edit to one element changes the keys of all its sprites,
  // and rasters of the old content are no longer found.
  const std::uint64_t content = boundsCache.ContentHash(sprite.substr(0, sprite.find('#')));
  if (content == 0) return "";
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(content));
  return "svg\x1f" + sprite + '\x1f' + hex + '\x1f' + std::to_string(width) + 'x' + std::to_string(height);
}

cairo_surface_t* SvgLibrary::Rasterise(const std::string& sprite, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  SpriteRef ref;
  if (!Lookup(sprite, ref)) return nullptr;
  if (!(ref.bounds.width > 0) || !(ref.bounds.height > 0)) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    // The size is in the key, so a failure at one size does not silence one at another.
    ReportOnce(sprite + "@" + std::to_string(width) + "x" + std::to_string(height),
               "Out of memory rasterising " + sprite);
    return nullptr;
  }
  cairo_t* cr = cairo_create(surface);
  // Cairo applies the later call to a point first: the box's corner moves to the origin, then the
  // box is stretched. With x 10, width 50 and a raster 200 wide, document x 35 lands on (35 - 10)
  // * 4 = 100.
  cairo_scale(cr, width / ref.bounds.width, height / ref.bounds.height);
  cairo_translate(cr, -ref.bounds.x, -ref.bounds.y);
  // A layer is drawn at its place in the whole document, so the viewport is the document's size
  // and not the sprite's box.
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
  // Cairo requires this before the pixels are read directly, as AlphaAt does.
  cairo_surface_flush(surface);
  return surface;
}

}  // namespace Engine
