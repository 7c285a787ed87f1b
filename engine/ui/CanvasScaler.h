// On a root object (the canvas): sizes its rectangle to the screen divided by a scale factor and
// scales it by that factor, so that children are laid out in design units while world space stays
// screen pixels. The factor is set directly (ConstantPixelSize), follows the screen against a
// reference resolution matching width or height (ScaleWithScreenSize, 0 = width, 1 = height,
// between: a blend in log space), or fits the reference resolution whole (Fit). A fitting canvas
// covers the whole screen (an overlay's dim layer reaches every edge) unless it letterboxes: then it is
// exactly the reference resolution, centred, and where the screen's shape differs the bars at the
// sides (or above and below) show nothing and take no taps (see Masks.h), so a resized window keeps
// the stage's shape.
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
  bool letterbox = false;
  // Fit with bars: the canvas keeps the reference resolution's shape.
  bool Letterboxes() const { return mode == Mode::Fit && letterbox; }

  float ScaleFactor() const;
  void SetScaleFactor(float value);  // switches to ConstantPixelSize
  // Applies the factor and size for the current screen; runs on Awake and whenever the screen
  // size or a setting changes (checked each Update).
  void Apply();

  void Awake() override { Apply(); }
  void Update() override { Apply(); }
  void DescribeFields(Fields& fields) override;
  // `scale` also switches to ConstantPixelSize, as SetScaleFactor does.
  void Configure(const Properties& values) override;

 private:
  float constantFactor = 1;
};

}  // namespace Engine
