// What the layout needs to know of a sprite without drawing it: its size and, for one element of an
// SVG ("file.svg#Id"), that element's bounds in the document; and, for checks of the content, the
// part of them it shows. The renderer installs the providers.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace Engine {

class SpriteInfo {
 public:
  // (sprite, out bounds in document units with y down from the document's top-left) -> found
  using Provider = std::function<bool(const std::string& sprite, Rect& bounds)>;
  static void SetProvider(Provider provider);
  // The sprite's bounds in its document (y down); false when unknown or no provider is installed.
  static bool Bounds(const std::string& sprite, Rect& bounds);
  static bool NativeSize(const std::string& sprite, Vector2& size);

  // (sprite, out box) -> whether it shows anything
  using DrawnProvider = std::function<bool(const std::string& sprite, Rect& drawn)>;
  static void SetDrawnProvider(DrawnProvider provider);
  // The box of the pixels the sprite shows (any that are not fully transparent), in its document
  // like Bounds, to within a pixel of a small raster: what a tap area taken from the sprite covers of
  // what the player sees. False when it shows nothing, is unknown, or no provider is installed.
  static bool DrawnBounds(const std::string& sprite, Rect& drawn);
};

}  // namespace Engine
