/*
 * Resizes its object to the preferred size Layout reports, as one controller in the shared layout
 * pass. Width is fitted before height, and the answer tells the pass whether another round is
 * needed. An unconstrained axis keeps its size.
 */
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
      // The call stands left of || so that it runs even when the width has already changed; the
      // other way round, the height would be skipped.
      changed = Layout::SetSizeAlong(*Object(), axis, size) || changed;
    }
  return changed;
}

void ContentSizeFitter::DescribeFields(Fields& f) {
  const std::initializer_list<std::pair<const char*, Fit>> names = {{"unconstrained", Fit::Unconstrained},
                                                                    {"preferred", Fit::PreferredSize}};
  f.Enum("horizontal-fit", fit[0], names).Enum("vertical-fit", fit[1], names);
}

ENGINE_REGISTER_COMPONENT(ContentSizeFitter);

}  // namespace Engine
