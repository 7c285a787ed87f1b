#include "engine/ui/LineRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace Engine {

void LineRenderer::SetPoints(std::vector<Vector2> value) { points = std::move(value); World::MarkChanged(); }
void LineRenderer::AddPoint(Vector2 p) { points.push_back(p); World::MarkChanged(); }
void LineRenderer::SetStartWidth(float value) { startWidth = value; World::MarkChanged(); }
void LineRenderer::SetEndWidth(float value) { endWidth = value; World::MarkChanged(); }
void LineRenderer::SetStartColor(Color value) { startColor = value; World::MarkChanged(); }
void LineRenderer::SetEndColor(Color value) { endColor = value; World::MarkChanged(); }
void LineRenderer::SetWidth(float value) { startWidth = endWidth = value; World::MarkChanged(); }
void LineRenderer::SetColor(Color value) { startColor = endColor = value; World::MarkChanged(); }

void LineRenderer::Configure(const Properties& values) {
  startWidth = endWidth = values.GetFloat("width", startWidth);
  startWidth = values.GetFloat("start-width", startWidth);
  endWidth = values.GetFloat("end-width", endWidth);
  startColor = endColor = values.GetColor("color", startColor);
  startColor = values.GetColor("start-color", startColor);
  endColor = values.GetColor("end-color", endColor);
  std::vector<float> xy = values.GetFloatList("points");
  for (size_t i = 0; i + 1 < xy.size(); i += 2) points.push_back({xy[i], xy[i + 1]});
}

std::unique_ptr<Component> LineRenderer::Clone() const {
  auto c = std::make_unique<LineRenderer>();
  c->points = points;
  c->startWidth = startWidth;
  c->endWidth = endWidth;
  c->startColor = startColor;
  c->endColor = endColor;
  return c;
}

ENGINE_REGISTER_COMPONENT(LineRenderer);

}  // namespace Engine
