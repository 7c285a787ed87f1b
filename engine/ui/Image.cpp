/*
 * Holds what an image shows: its sprite, fill and material parameters. Setters store a value and
 * mark the world changed; those for sprite, fill amount and material floats first return early if
 * nothing differs, so repeating a value costs no new layout pass.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <functional>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/SpriteInfo.h"

namespace Engine {

void Image::SetSprite(const std::string& value) {
  if (sprite == value) return;
  sprite = value;
  World::MarkChanged();
}
void Image::SetPreserveAspect(bool value) {
  preserveAspect = value;
  World::MarkChanged();
}
void Image::SetFillMethod(FillMethod value) {
  fillMethod = value;
  World::MarkChanged();
}
void Image::SetFillAmount(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  if (value == fillAmount) return;
  fillAmount = value;
  World::MarkChanged();
}
void Image::SetFillClockwise(bool value) {
  fillClockwise = value;
  World::MarkChanged();
}
void Image::SetFillOriginDegrees(float value) {
  fillOrigin = value;
  World::MarkChanged();
}
// Leaves materialFloats alone, so parameters set earlier stay when the material changes.
void Image::SetMaterial(const std::string& value) {
  material = value;
  World::MarkChanged();
}

float Image::GetMaterialFloat(const std::string& name, float fallback) const {
  auto it = materialFloats.find(name);
  return it == materialFloats.end() ? fallback : it->second;
}

void Image::SetMaterialFloat(const std::string& name, float value) {
  auto it = materialFloats.find(name);
  // A missing parameter is not the same as 0: setting 0 for the first time still stores it, after
  // which HasMaterialFloat answers true and GetMaterialFloat stops using its fallback.
  if (it != materialFloats.end() && it->second == value) return;
  materialFloats[name] = value;
  World::MarkChanged();
}

void Image::SetNativeSize() {
  Vector2 size;
  // The rectangle keeps its size when the sprite's own size is unknown.
  if (!Object() || !SpriteInfo::NativeSize(sprite, size)) return;
  Object()->Rect().SetSize(size);
}

void Image::DescribeFields(Fields& f) {
  Graphic::DescribeFields(f);
  f.Add("sprite", sprite)
      .Add("preserve-aspect", preserveAspect)
      .Enum("fill", fillMethod,
            {{"none", FillMethod::None},
             {"radial", FillMethod::Radial360},
             {"horizontal", FillMethod::Horizontal},
             {"vertical", FillMethod::Vertical}})
      .Add("fill-amount", fillAmount)
      .Add("fill-clockwise", fillClockwise)
      .Add("fill-origin", fillOrigin)
      .Add("material", material)
      .Prefixed("param-", materialFloats);
}

// Fields are written without SetFillAmount, so the range is enforced here: 1.4 becomes 1.
void Image::OnFieldsSet() { fillAmount = std::clamp(fillAmount, 0.0f, 1.0f); }

ENGINE_REGISTER_COMPONENT(Image);

}  // namespace Engine
