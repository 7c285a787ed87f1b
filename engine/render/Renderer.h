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
//
// Nothing here names a drawing library: what draws (Cairo, Pango and librsvg today) stays inside
// engine/render, so that another back end can stand behind the same interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Materials.h"

namespace Engine {

class SurfaceCache;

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
  Color Background() const;

  // The frame: ARGB32 (premultiplied, native-endian 32-bit words), rows from the top.
  const std::uint8_t* Pixels() const;
  int Stride() const;
  int Width() const;
  int Height() const;
  // One pixel of the frame (x, y from the top-left), un-premultiplied; transparent black outside.
  Color PixelAt(int x, int y) const;

  // How many frames were drawn (RenderIfChanged counts only those it drew).
  std::int64_t DrawCount() const;

  // The drawing effects pictures may name.
  MaterialRegistry& Materials();
  const MaterialRegistry& Materials() const;

  // Memory the rasterised sprites and texts may keep (default 128 MiB).
  void SetCacheBudget(std::size_t bytes);
  // What is kept (engine/render/SurfaceCache.h, for tests and benchmarks of the back end).
  const SurfaceCache& Cache() const;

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
  class Impl;  // the Cairo drawing (RendererImpl.h)
  std::unique_ptr<Impl> impl;
};

}  // namespace Engine
