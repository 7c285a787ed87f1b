// The Cairo drawing behind Renderer (private to engine/render): the frame's surface and context, the
// rasterised pictures and texts kept in memory, and those offered for keeping on disk. Renderer's
// operations are this class's; the drawing of each kind of graphic lives in its own file
// (ImageDrawing.cpp, TextDrawing.cpp, LineDrawing.cpp).
#pragma once

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Materials.h"
#include "engine/render/Renderer.h"
#include "engine/render/SurfaceCache.h"

namespace Engine {

class SceneObject;
class Graphic;
class Image;
class Text;
class LineRenderer;
class ShapeMask;

class Renderer::Impl {
 public:
  Impl() = default;
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  void Render();
  bool RenderIfChanged();
  bool SavePng(const std::string& path);
  void SetBackground(Color color);
  const std::uint8_t* Pixels() const;
  int Stride() const;
  Color PixelAt(int x, int y) const;
  void KeepPictures();

  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  int width = 0, height = 0;
  Color background{0, 0, 0, 1};
  std::int64_t drawCount = 0;
  SurfaceCache cache;
  MaterialRegistry materials;

 private:
  void EnsureSurface();
  void CollectTints(SceneObject& object);
  void DrawObject(SceneObject& object);
  void DrawImage(SceneObject& object, const Image& image);
  void DrawText(SceneObject& object, const Text& text);
  void DrawLine(SceneObject& object, const LineRenderer& line);
  Color TintOf(const Graphic& graphic) const;
  cairo_surface_t* Sprite(const std::string& sprite, int pw, int ph, Color tint);
  // A picture just made (cached under `memoryKey`) that a later run could read back under `keptKey`.
  struct ToKeep {
    std::string memoryKey, keptKey;
    cairo_surface_t* surface;  // a reference of our own
    std::vector<std::int32_t> numbers;
    std::vector<std::string> dependsOn;
    int streak = 0;  // frames in a row that drew it, up to the last one
  };
  static constexpr std::size_t MAX_TO_KEEP = 512;
  void Offer(const std::string& memoryKey, const std::string& keptKey, cairo_surface_t* surface,
             std::vector<std::int32_t> numbers = {}, std::vector<std::string> dependsOn = {});
  // Writes up to `most` offered pictures that stay: drawn in the last frame when it is a resting
  // one (unchanged after a step, a screenshot, the end), else drawn in a few frames in a row.
  void Keep(std::size_t most, bool restingFrame);
  // The alpha of a shape mask at the object's size in frame pixels (a new reference), or nullptr.
  cairo_surface_t* ShapeRaster(const SceneObject& object, const ShapeMask& mask);

  bool drawn = false;
  std::uint64_t drawnVersion = 0;
  int drawnWidth = 0, drawnHeight = 0;
  std::int64_t drawnFrame = 0;  // Time::FrameCount() when drawn
  std::vector<ToKeep> toKeep;
  std::unordered_map<const Graphic*, Color> tints;  // button tints of this frame
};

}  // namespace Engine
