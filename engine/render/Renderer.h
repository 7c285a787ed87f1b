// Draws every loaded scene into an image the size of the screen: scenes in load order, roots in
// order, children in sibling order, each object through its world transform, canvas-group alpha,
// the masks above it (RectMask, ShapeMask) and its button's tint. The window presents this image; headless runs save
// it as PNG. Creating a renderer also installs the sprite-size and text-line services of the layout.
//
// Materials of Image (Image::Material) are looked up by name in the renderer's MaterialRegistry,
// which the game fills; a picture naming no material, or one not registered, is drawn plainly.
//
// Fills (Image::GetFillMethod): Radial360 shows a pie of fillAmount x 360 degrees starting at the
// origin angle (0 = top) clockwise or not; Horizontal and Vertical show that share of the width or
// height, from the left / bottom when the fill origin is 0, from the right / top when it is 1.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Materials.h"
#include "engine/render/SurfaceCache.h"

namespace Engine {

class SceneObject;
class Graphic;
class Image;
class Text;
class LineRenderer;
class ShapeMask;

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the frame now.
  void Render();
  // Draws only when the world changed (World::ChangeVersion) or the screen was resized since the last
  // draw, or nothing was drawn yet; answers whether it drew.
  bool RenderIfChanged();
  // Writes the current frame (drawing it first if it is out of date); false and a logged error when
  // the file cannot be written.
  bool SavePng(const std::string& path);

  void SetBackground(Color color);
  Color Background() const { return background; }

  // The frame: ARGB32 (premultiplied, native-endian 32-bit words), rows from the top.
  const std::uint8_t* Pixels() const;
  int Stride() const;
  int Width() const { return width; }
  int Height() const { return height; }
  // One pixel of the frame (x, y from the top-left), un-premultiplied; transparent black outside.
  Color PixelAt(int x, int y) const;
  cairo_surface_t* Surface() const { return surface; }

  // How many frames were drawn (RenderIfChanged counts only those it drew).
  std::int64_t DrawCount() const { return drawCount; }

  // The drawing effects pictures may name.
  MaterialRegistry& Materials() { return materials; }
  const MaterialRegistry& Materials() const { return materials; }

  // Memory the rasterised sprites and texts may keep (default 128 MiB).
  void SetCacheBudget(std::size_t bytes) { cache.SetBudget(bytes); }
  const SurfaceCache& Cache() const { return cache; }

  // Keeps on disk (RasterStore) the pictures and texts made for the frame on screen, so that a later
  // run draws them without rasterising. Pictures are kept only once they stay: drawn in three
  // frames in a row, or in a frame found unchanged after a whole frame step (a few a frame), or in
  // the frame of a screenshot or of this call; the sizes an animation passes through are not.
  void KeepPictures();

  // Installs the SpriteInfo provider and the Text layout service (also done by the constructor and
  // when the program starts); headless code that lays out scenes without drawing can rely on them.
  static void InstallServices();
  // Starts loading the drawing libraries and fonts on a thread of their own, for a caller about to
  // spend a while elsewhere before the first frame (opening a window). Harmless when called again.
  static void PrepareInBackground();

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

  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  int width = 0, height = 0;
  Color background{0, 0, 0, 1};
  bool drawn = false;
  std::uint64_t drawnVersion = 0;
  int drawnWidth = 0, drawnHeight = 0;
  std::int64_t drawnFrame = 0;  // Time::FrameCount() when drawn
  std::int64_t drawCount = 0;
  SurfaceCache cache;
  std::vector<ToKeep> toKeep;
  MaterialRegistry materials;
  std::unordered_map<const Graphic*, Color> tints;  // button tints of this frame
};

}  // namespace Engine
