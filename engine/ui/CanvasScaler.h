// On a root object (the canvas): sizes its rectangle to the screen divided by a scale factor and
// scales it by that factor, so that children are laid out in design units while world space stays
// screen pixels. The factor is set directly (ConstantPixelSize), follows the screen against a
// reference resolution matching width or height (ScaleWithScreenSize, 0 = width, 1 = height,
// between: a blend in log space), or fits the reference resolution whole (Fit).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class CanvasScaler : public Component {
 public:
  enum class Mode { ConstantPixelSize, ScaleWithScreenSize, Fit };

  Mode mode = Mode::Fit;
  Vector2 referenceResolution{720, 1280};
  float matchWidthOrHeight = 0;

  float ScaleFactor() const;
  void SetScaleFactor(float value);  // switches to ConstantPixelSize
  // Applies the factor and size for the current screen; runs on Awake and whenever the screen
  // size or a setting changes (checked each Update).
  void Apply();

  void Awake() override { Apply(); }
  void Update() override { Apply(); }
  void Configure(const Properties& values) override;
  std::unique_ptr<Component> Clone() const override;

 private:
  float constantFactor = 1;
};

}  // namespace Engine
