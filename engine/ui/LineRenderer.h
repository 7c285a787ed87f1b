// A polyline through points in its object's local space (the tablet's strokes). Its width is in
// scene units, like the positions it is given once they are placed in the scene: scaling the object
// moves the points apart but does not thicken the line. Width and colour may change from the first
// point to the last.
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

  // Along the line, by distance travelled, from the start values at the first point to the end
  // values at the last.
  float StartWidth() const { return startWidth; }
  float EndWidth() const { return endWidth; }
  void SetStartWidth(float value);
  void SetEndWidth(float value);
  Color StartColor() const { return startColor; }
  Color EndColor() const { return endColor; }
  void SetStartColor(Color value);
  void SetEndColor(Color value);
  // One width or colour for the whole line (the start value when they differ).
  float Width() const { return startWidth; }
  void SetWidth(float value);
  Color GetColor() const { return startColor; }
  void SetColor(Color value);

  void DescribeFields(Fields& fields) override;
  // `width` and `color` set both ends (the start- and end- values, when given too, win).
  void Configure(const Properties& values) override;

 private:
  std::vector<Vector2> points;
  float startWidth = 4, endWidth = 4;
  Color startColor{0, 0, 0, 1}, endColor{0, 0, 0, 1};
};

}  // namespace Engine
