// Base of everything that draws into a layout rectangle: a tint colour and whether it receives taps.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class Graphic : public Component {
 public:
  Color GetColor() const { return color; }
  void SetColor(Color c);
  float Alpha() const { return color.a; }
  void SetAlpha(float a);
  // Whether taps on this graphic's rectangle stop here (true by default).
  bool RaycastTarget() const { return raycastTarget; }
  void SetRaycastTarget(bool value);
  // Whether a point in world space hits this graphic (its rectangle, rotation and scale honoured).
  virtual bool HitTest(Vector2 worldPoint) const;

  void DescribeFields(Fields& fields) override;
  // `alpha` sets the colour's alpha alone.
  void Configure(const Properties& values) override;

 protected:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;
};

// Draws nothing but takes taps over its rectangle (tap regions over pictures).
class InvisibleGraphic : public Graphic {};

}  // namespace Engine
