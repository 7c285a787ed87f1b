#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

void ContentSizeFitter::SetFit(Fit horizontal, Fit vertical) {
  fit[0] = horizontal;
  fit[1] = vertical;
  World::MarkChanged();
}

bool ContentSizeFitter::ApplyLayout() {
  if (fit[0] == Fit::Unconstrained && fit[1] == Fit::Unconstrained) return false;
  bool changed = false;
  for (int axis = 0; axis < 2; ++axis)
    if (fit[axis] == Fit::PreferredSize) {
      // Measured again per axis: a text's height depends on the width just fitted.
      float size = Along(Layout::PreferredSize(*Object()), axis);
      changed = Layout::SetSizeAlong(*Object(), axis, size) || changed;
    }
  return changed;
}

void ContentSizeFitter::Configure(const Properties& values) {
  const char* keys[] = {"horizontal-fit", "vertical-fit"};
  for (int axis = 0; axis < 2; ++axis) {
    std::string value = values.GetString(keys[axis], "");
    if (value == "preferred") fit[axis] = Fit::PreferredSize;
    else if (value == "unconstrained") fit[axis] = Fit::Unconstrained;
    else if (!value.empty()) Log::Error(values.Where() + ": " + keys[axis] + " is \"preferred\" or \"unconstrained\", not \"" + value + "\"");
  }
}

std::unique_ptr<Component> ContentSizeFitter::Clone() const {
  auto c = std::make_unique<ContentSizeFitter>();
  c->fit[0] = fit[0];
  c->fit[1] = fit[1];
  return c;
}

ENGINE_REGISTER_COMPONENT(ContentSizeFitter);

}  // namespace Engine
