/*
 * Stores a line's points and its width and colour at each end. Each setter writes its field and
 * then marks the world changed, even when the value is the same as before; loading through
 * Configure writes the fields directly.
 */
#include "engine/ui/LineRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace Engine {

void LineRenderer::SetPoints(std::vector<Vector2> value) {
  points = std::move(value);
  World::MarkChanged();
}
void LineRenderer::AddPoint(Vector2 p) {
  points.push_back(p);
  World::MarkChanged();
}
void LineRenderer::SetStartWidth(float value) {
  startWidth = value;
  World::MarkChanged();
}
void LineRenderer::SetEndWidth(float value) {
  endWidth = value;
  World::MarkChanged();
}
void LineRenderer::SetStartColor(Color value) {
  startColor = value;
  World::MarkChanged();
}
void LineRenderer::SetEndColor(Color value) {
  endColor = value;
  World::MarkChanged();
}
void LineRenderer::SetWidth(float value) {
  startWidth = endWidth = value;
  World::MarkChanged();
}
void LineRenderer::SetColor(Color value) {
  startColor = endColor = value;
  World::MarkChanged();
}

void LineRenderer::DescribeFields(Fields& f) {
  f.Add("points", points)
      .Add("start-width", startWidth)
      .Add("end-width", endWidth)
      .Add("start-color", startColor)
      .Add("end-color", endColor);
}

// Writes the shorthand values first, so that end values applied by the base class afterwards
// replace them: width 6 with end-width 2 gives 6 to 2. Without a width, both ends take the current
// start width.
void LineRenderer::Configure(const Properties& values) {
  startWidth = endWidth = values.GetFloat("width", startWidth);
  startColor = endColor = values.GetColor("color", startColor);
  Component::Configure(values);
}

ENGINE_REGISTER_COMPONENT(LineRenderer);

}  // namespace Engine
