/*
 * Fits a root object's rectangle to the screen. Apply, run on Awake and each Update, gets a factor
 * from ScaleFactor, uses it as the object's scale and derives the size in design units from it.
 * Layout setters are called only for values that differ.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"

namespace Engine {

float CanvasScaler::ScaleFactor() const {
  float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  switch (mode) {
    case Mode::ConstantPixelSize: return constantFactor;
    // The smaller ratio keeps the whole reference visible: 720x1280 on a 1080x1280 screen gives
    // min(1.5, 1) = 1.
    case Mode::Fit: return std::min(w / referenceResolution.x, h / referenceResolution.y);
    case Mode::ScaleWithScreenSize: {
      // Blending logarithms treats doubling and halving as equal opposites: ratios 2 and 0.5 at
      // match 0.5 give 1, where a plain average would give 1.25.
      float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
      return std::pow(2.0f, lw + (lh - lw) * std::clamp(matchWidthOrHeight, 0.0f, 1.0f));
    }
  }
  return 1;
}

void CanvasScaler::SetScaleFactor(float value) {
  mode = Mode::ConstantPixelSize;
  constantFactor = value > 0 ? value : 1;
  Apply();
}

void CanvasScaler::Apply() {
  if (!Object()) return;
  float f = ScaleFactor();
  // A screen of zero width makes Fit answer 0, which would divide by zero in the size below.
  if (f <= 0) f = 1;
  RectTransform& r = Object()->Rect();
  Vector2 size = Letterboxes() ? referenceResolution : Vector2(Screen::Width() / f, Screen::Height() / f);
  Vector3 scale{f, f, 1};
  // Only touch the layout when something differs, so that an idle frame stays unchanged.
  if (r.LocalScale() != scale) r.SetLocalScale(scale);
  if (r.AnchorMin() != Vector2(0, 0) || r.AnchorMax() != Vector2(0, 0)) r.SetAnchors({0, 0}, {0, 0});
  if (r.Pivot() != Vector2(0.5f, 0.5f)) r.SetPivot({0.5f, 0.5f});
  if (r.SizeDelta() != size) r.SetSizeDelta(size);
  // In screen pixels, not design units; with the anchors at the corner and the pivot in the
  // middle, this centres the canvas.
  Vector2 centre{Screen::Width() / 2.0f, Screen::Height() / 2.0f};
  if (r.AnchoredPosition() != centre) r.SetAnchoredPosition(centre);
}

void CanvasScaler::DescribeFields(Fields& f) {
  f.Enum("mode", mode,
         {{"fit", Mode::Fit}, {"constant", Mode::ConstantPixelSize}, {"screen", Mode::ScaleWithScreenSize}})
      .Add("reference", referenceResolution)
      .Add("match", matchWidthOrHeight)
      .Add("letterbox", letterbox)
      .Add("scale", constantFactor);
}

void CanvasScaler::Configure(const Properties& values) {
  Component::Configure(values);
  // Done after the base call, so `scale` wins over a `mode` given with it.
  if (values.Has("scale")) mode = Mode::ConstantPixelSize;
}

ENGINE_REGISTER_COMPONENT(CanvasScaler);

}  // namespace Engine
