/*
 * Holds a colour and pushes changes to the registered pictures through weak handles.
 */
#include "karv/effects/ColorDefiner.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "karv/effects/ColorReference.h"

namespace Karv {

void ColorDefiner::DescribeFields(Engine::Fields& f) { f.Add("color", color); }

void ColorDefiner::AddReference(ColorReference* reference) {
  if (reference) references.emplace_back(reference);
}

void ColorDefiner::SetColor(Engine::Color value) {
  color = value;
  // Handles of destroyed references are cleared out first, so the list does not keep growing with
  // dead entries as pictures come and go.
  std::erase_if(references, [](const Engine::Handle<ColorReference>& r) { return !r.Get(); });
  for (const auto& r : references)
    if (ColorReference* reference = r.Get()) reference->UpdateColor();
}

ENGINE_REGISTER_COMPONENT(ColorDefiner);

}  // namespace Karv
