// Clips drawing and taps of everything below its object (its own graphics included) to the shape of
// an SVG element (`sprite`: "art/file.svg#Id", or a whole document), stretched over the object's
// rectangle as an Image of that sprite would be: what the element paints (its alpha) shows, the rest
// of the rectangle does not. A tap counts as inside where the element is at least half opaque. Needs
// the renderer's alpha service (installed with the renderer); without it the rectangle clips, as a
// RectMask does. An unknown sprite shows nothing below it and takes no taps.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class ShapeMask : public Component {
 public:
  const std::string& Sprite() const { return sprite; }
  void SetSprite(const std::string& value);

  // Whether a point in world space is inside the shape (and so may reach what is below).
  bool Contains(Vector2 worldPoint) const;

  // (sprite, point as fractions of its bounds from the top-left, y down) -> alpha 0..1, or a negative
  // value when the sprite is unknown.
  using AlphaService = std::function<float(const std::string& sprite, Vector2 fraction)>;
  static void SetAlphaService(AlphaService service);

  void DescribeFields(Fields& fields) override;

 private:
  std::string sprite;
};

}  // namespace Engine
