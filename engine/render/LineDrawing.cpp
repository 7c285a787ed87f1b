#include "engine/render/RendererImpl.h"

#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/CairoHelpers.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LineRenderer.h"

namespace Engine {

using namespace RenderDetail;

void Renderer::Impl::DrawLine(SceneObject& object, const LineRenderer& line) {
  const auto& points = line.Points();
  float w0 = line.StartWidth(), w1 = line.EndWidth();
  if (points.empty() || !std::isfinite(w0) || !std::isfinite(w1) || !(std::max(w0, w1) > 0)) return;
  double groupAlpha = CanvasGroup::EffectiveAlpha(&object);
  if (groupAlpha <= 0) return;
  Matrix2D toDevice = ToDevice(object.Rect().WorldMatrix(), height);
  if (!Drawable(toDevice)) return;
  // The points are placed through the object's transform, but the width is in scene units, which
  // are device pixels: the stroke is laid down without the object's scale.
  std::vector<Vector2> device;
  device.reserve(points.size());
  for (Vector2 p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    device.push_back(toDevice.Apply(p));
  }
  Color c0 = line.StartColor(), c1 = line.EndColor();
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  auto stroke = [&](float width, Color color) {
    double alpha = color.a * groupAlpha;
    if (!(width > 0) || alpha <= 0) {
      cairo_new_path(cr);
      return;
    }
    cairo_set_line_width(cr, width);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, alpha);
    cairo_stroke(cr);
  };
  if ((w0 == w1 && c0 == c1) || device.size() == 1) {
    // One path, so that a translucent line does not darken where its segments meet; a single
    // point still shows as a dot of the line's width.
    cairo_move_to(cr, device[0].x, device[0].y);
    if (device.size() == 1) cairo_line_to(cr, device[0].x, device[0].y);
    for (size_t i = 1; i < device.size(); ++i) cairo_line_to(cr, device[i].x, device[i].y);
    stroke(w0, c0);
  } else {
    // A changing width or colour: each segment takes the values at its middle, by distance.
    std::vector<float> along(device.size(), 0);
    for (size_t i = 1; i < device.size(); ++i) along[i] = along[i - 1] + (device[i] - device[i - 1]).Length();
    float total = along.back();
    for (size_t i = 1; i < device.size(); ++i) {
      float t = total > 0 ? (along[i - 1] + along[i]) / 2 / total : 0;
      cairo_move_to(cr, device[i - 1].x, device[i - 1].y);
      cairo_line_to(cr, device[i].x, device[i].y);
      stroke(w0 + (w1 - w0) * t, Color::Lerp(c0, c1, t));
    }
  }
  cairo_restore(cr);
}

}  // namespace Engine
