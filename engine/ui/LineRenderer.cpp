#include "engine/ui/LineRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/World.h"

namespace Engine {

void LineRenderer::SetPoints(std::vector<Vector2> value) { points = std::move(value); World::MarkChanged(); }
void LineRenderer::AddPoint(Vector2 p) { points.push_back(p); World::MarkChanged(); }
void LineRenderer::SetWidth(float value) { width = value; World::MarkChanged(); }
void LineRenderer::SetColor(Color value) { color = value; World::MarkChanged(); }

void LineRenderer::Configure(const Properties& values) {
  width = values.GetFloat("width", width);
  color = values.GetColor("color", color);
  std::vector<float> xy = values.GetFloatList("points");
  for (size_t i = 0; i + 1 < xy.size(); i += 2) points.push_back({xy[i], xy[i + 1]});
}

std::unique_ptr<Component> LineRenderer::Clone() const {
  auto c = std::make_unique<LineRenderer>();
  c->points = points;
  c->width = width;
  c->color = color;
  return c;
}

KARV_REGISTER_COMPONENT(LineRenderer);

}  // namespace Engine
