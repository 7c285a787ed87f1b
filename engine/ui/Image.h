// A picture in a layout rectangle: a sprite ("art/file.svg" or "art/file.svg#ElementId"), a tint
// colour, an optional radial fill and a named material with float parameters.
#pragma once

#include <map>
#include <string>

#include "engine/ui/Graphic.h"

namespace Engine {

class Image : public Graphic {
 public:
  enum class FillMethod { None, Radial360, Horizontal, Vertical };

  const std::string& Sprite() const { return sprite; }
  void SetSprite(const std::string& value);
  bool PreserveAspect() const { return preserveAspect; }
  void SetPreserveAspect(bool value);

  FillMethod GetFillMethod() const { return fillMethod; }
  void SetFillMethod(FillMethod value);
  // 0..1: the share of the picture drawn by the fill (1 = all).
  float FillAmount() const { return fillAmount; }
  void SetFillAmount(float value);
  bool FillClockwise() const { return fillClockwise; }
  void SetFillClockwise(bool value);
  // Radial fill: the angle in degrees (0 = top, counted clockwise) where the fill starts.
  float FillOriginDegrees() const { return fillOrigin; }
  void SetFillOriginDegrees(float value);

  // The material ("" for none) names a drawing effect the game registered with the renderer.
  const std::string& Material() const { return material; }
  void SetMaterial(const std::string& value);
  float GetMaterialFloat(const std::string& name, float fallback = 0) const;
  void SetMaterialFloat(const std::string& name, float value);
  bool HasMaterialFloat(const std::string& name) const { return materialFloats.count(name) != 0; }
  const std::map<std::string, float>& MaterialFloats() const { return materialFloats; }

  // Sizes the rectangle to the sprite's own size in design units (nothing if unknown).
  void SetNativeSize();

  void DescribeFields(Fields& fields) override;
  void OnFieldsSet() override;

 private:
  std::string sprite;
  bool preserveAspect = false;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;
  bool fillClockwise = true;
  float fillOrigin = 0;
  std::string material;
  std::map<std::string, float> materialFloats;
};

}  // namespace Engine
