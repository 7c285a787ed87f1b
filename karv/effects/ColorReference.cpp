/*
 * Copies the colour of a named definer onto this object's Image. Start registers for later changes
 * and then pulls the present colour, since registering alone does not deliver it.
 */
#include "karv/effects/ColorReference.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "karv/effects/ColorDefiner.h"

namespace Karv {

void ColorReference::DescribeFields(Engine::Fields& f) { f.Add("color-definer", colorDefiner); }

// Looked up afresh on each call, so no pointer to the definer is kept between updates.
ColorDefiner* ColorReference::Definer() const {
  Engine::SceneObject* object = colorDefiner.Get();
  return object ? object->GetComponent<ColorDefiner>() : nullptr;
}

void ColorReference::Start() {
  ColorDefiner* definer = Definer();
  if (!definer) return;
  definer->AddReference(this);
  UpdateColor();
}

void ColorReference::UpdateColor() {
  ColorDefiner* definer = Definer();
  auto* image = GetComponent<Engine::Image>();
  if (definer && image) image->SetColor(definer->GetColor());
}

ENGINE_REGISTER_COMPONENT(ColorReference);

}  // namespace Karv
