// A polyline drawn in its object's local space with a width and a colour (the tablet's strokes).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class LineRenderer : public Component {
 public:
  const std::vector<Vector2>& Points() const { return points; }
  void SetPoints(std::vector<Vector2> value);
  void AddPoint(Vector2 p);
  int PointCount() const { return static_cast<int>(points.size()); }
  float Width() const { return width; }
  void SetWidth(float value);
  Color GetColor() const { return color; }
  void SetColor(Color value);

  void Configure(const Properties& values) override;
  std::unique_ptr<Component> Clone() const override;

 private:
  std::vector<Vector2> points;
  float width = 4;
  Color color{0, 0, 0, 1};
};

}  // namespace Engine
