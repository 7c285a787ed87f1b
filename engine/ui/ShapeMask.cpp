/*
 * Tests a point first against the object's rectangle and then, if an alpha service is installed,
 * against the opacity of the sprite there. The service is shared by all masks.
 */
#include "engine/ui/ShapeMask.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
// Softer edges than this do not take a tap: half opaque is where the eye puts the outline.
constexpr float HIT_ALPHA = 0.5f;

ShapeMask::AlphaService& Service() {
  static ShapeMask::AlphaService service;
  return service;
}
}  // namespace

void ShapeMask::SetAlphaService(AlphaService service) { Service() = std::move(service); }

void ShapeMask::SetSprite(const std::string& value) {
  if (sprite == value) return;
  sprite = value;
  World::MarkChanged();
}

bool ShapeMask::Contains(Vector2 worldPoint) const {
  if (!Object()) return false;
  const RectTransform& r = Object()->Rect();
  Vector2 local;
  if (!r.ScreenPointToLocalPoint(worldPoint, local)) return false;
  Engine::Rect rect = r.GetRect();
  // Excluding empty rectangles keeps the divisions below from dividing by zero.
  if (!rect.Contains(local) || !(rect.width > 0) || !(rect.height > 0)) return false;
  if (!Service()) return true;
  // Flips y, since the service counts down from the top: a rectangle from -50 to 50 with local y
  // 25 gives 0.25.
  Vector2 fraction{(local.x - rect.x) / rect.width, (rect.YMax() - local.y) / rect.height};
  // An unknown sprite's negative alpha falls below the threshold too.
  return Service()(sprite, fraction) >= HIT_ALPHA;
}

void ShapeMask::DescribeFields(Fields& f) { f.Add("sprite", sprite); }

ENGINE_REGISTER_COMPONENT(ShapeMask);

}  // namespace Engine
