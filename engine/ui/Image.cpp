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
void Image::SetPreserveAspect(bool value) { preserveAspect = value; World::MarkChanged(); }
void Image::SetFillMethod(FillMethod value) { fillMethod = value; World::MarkChanged(); }
void Image::SetFillAmount(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  if (value == fillAmount) return;
  fillAmount = value;
  World::MarkChanged();
}
void Image::SetFillClockwise(bool value) { fillClockwise = value; World::MarkChanged(); }
void Image::SetFillOriginDegrees(float value) { fillOrigin = value; World::MarkChanged(); }
void Image::SetMaterial(const std::string& value) { material = value; World::MarkChanged(); }

float Image::GetMaterialFloat(const std::string& name, float fallback) const {
  auto it = materialFloats.find(name);
  return it == materialFloats.end() ? fallback : it->second;
}

void Image::SetMaterialFloat(const std::string& name, float value) {
  auto it = materialFloats.find(name);
  if (it != materialFloats.end() && it->second == value) return;
  materialFloats[name] = value;
  World::MarkChanged();
}

void Image::SetNativeSize() {
  Vector2 size;
  if (!Object() || !SpriteInfo::NativeSize(sprite, size)) return;
  Object()->Rect().SetSize(size);
}

void Image::Configure(const Properties& values) {
  Graphic::Configure(values);
  sprite = values.GetString("sprite", sprite);
  preserveAspect = values.GetBool("preserve-aspect", preserveAspect);
  std::string fill = values.GetString("fill", "");
  if (fill == "radial") fillMethod = FillMethod::Radial360;
  else if (fill == "horizontal") fillMethod = FillMethod::Horizontal;
  else if (fill == "vertical") fillMethod = FillMethod::Vertical;
  fillAmount = std::clamp(values.GetFloat("fill-amount", fillAmount), 0.0f, 1.0f);
  fillClockwise = values.GetBool("fill-clockwise", fillClockwise);
  fillOrigin = values.GetFloat("fill-origin", fillOrigin);
  material = values.GetString("material", material);
  for (const auto& [key, value] : values.All())
    if (key.rfind("param-", 0) == 0) materialFloats[key.substr(6)] = values.GetFloat(key);
}

std::unique_ptr<Component> Image::Clone() const {
  auto c = std::make_unique<Image>();
  c->color = color;
  c->raycastTarget = raycastTarget;
  c->sprite = sprite;
  c->preserveAspect = preserveAspect;
  c->fillMethod = fillMethod;
  c->fillAmount = fillAmount;
  c->fillClockwise = fillClockwise;
  c->fillOrigin = fillOrigin;
  c->material = material;
  c->materialFloats = materialFloats;
  return c;
}

ENGINE_REGISTER_COMPONENT(Image);

}  // namespace Engine
