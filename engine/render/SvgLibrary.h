// The SVG documents the sprites come from, each parsed once per run, and the rasterising of a sprite
// ("art/x.svg" for the whole document, "art/x.svg#Id" for one element) at a pixel size. A missing
// file, a broken document or a missing id is logged once per sprite and the sprite stays unknown.
#pragma once

#include <cairo.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/SpriteBoundsCache.h"

typedef struct _RsvgHandle RsvgHandle;

namespace Engine {

class SvgLibrary {
 public:
  static SvgLibrary& Instance();

  // The sprite's bounds in document units, y down from the document's top-left: for "#Id" the tight
  // box of what the element draws (strokes included, through every transform; paint made transparent
  // counts, so that an invisible frame gives a picture its size; an element drawing nothing has the
  // box of its shapes), the document's size for a whole file. Bounds once measured are kept beside
  // the saved game (SpriteBoundsCache), so that later runs lay out scenes without the SVG library.
  bool Bounds(const std::string& sprite, Rect& bounds);
  // A new ARGB32 surface of exactly width x height pixels with the sprite stretched into it, or
  // nullptr (logged once) when the sprite is unknown. The caller owns the surface.
  cairo_surface_t* Rasterise(const std::string& sprite, int width, int height);
  // The key under which that raster is kept on disk (RasterStore): the sprite, the hash of its
  // file's content and the size; "" when nothing is kept or the file cannot be read.
  std::string KeptKey(const std::string& sprite, int width, int height);

  // The sprite's alpha (0..1) at a point given as fractions of its bounds from the top-left (y down),
  // read from a small raster made once per sprite; negative when the sprite is unknown.
  float AlphaAt(const std::string& sprite, Vector2 fraction);
  // The box of the pixels the sprite shows, read from that raster, in document units like Bounds;
  // false when it shows nothing or is unknown (SpriteInfo::DrawnBounds).
  bool DrawnBounds(const std::string& sprite, Rect& drawn);

  // Forgets every parsed document and every reported failure (the asset folder changed).
  void Clear();

 private:
  struct Document {
    RsvgHandle* handle = nullptr;
    // Whether any paint is made transparent (an opacity is set); then the same drawing with every
    // opacity at 1 is measured, made when first needed, else the document itself.
    bool transparentPaint = false;
    RsvgHandle* measuring = nullptr;
    bool measuringTried = false;
    std::string file, path;
    double width = 0, height = 0;
    std::map<std::string, bool> hasElement;
    std::map<std::string, Rect> elementBounds;
    ~Document();
  };
  struct SpriteRef {
    Document* document = nullptr;
    std::string id;  // "" for the whole document
    Rect bounds;
  };
  Document* Load(const std::string& file, const std::string& sprite);
  // The element's box as librsvg gives it, tightened to what the element is seen to draw.
  bool Measure(Document& doc, const std::string& id, Rect& bounds);
  bool Lookup(const std::string& sprite, SpriteRef& ref);
  void ReportOnce(const std::string& sprite, const std::string& message);
  void UseBoundsCache();
  // The small raster hit tests and DrawnBounds read (made once per sprite), or nullptr.
  cairo_surface_t* HitRaster(const std::string& sprite);

  std::map<std::string, std::unique_ptr<Document>> documents;  // nullptr: failed to load
  std::set<std::string> reported;
  SpriteBoundsCache boundsCache;
  struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  };
  std::map<std::string, std::unique_ptr<cairo_surface_t, SurfaceDeleter>> hitRasters;  // nullptr: unknown
};

}  // namespace Engine
