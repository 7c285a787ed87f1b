// What the layout needs to know of a sprite without drawing it: its size and, for one element of an
// SVG ("file.svg#Id"), that element's bounds in the document. The renderer installs the provider.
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
};

}  // namespace Engine
