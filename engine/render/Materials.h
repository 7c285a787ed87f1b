// Named drawing effects for pictures (Image::Material): the game registers its own, the renderer
// knows none by name. A material runs once per picture drawn, after the picture's fill is clipped:
// through a MaterialCanvas it may narrow what shows, it may scale `alpha`, and it may hand back an
// AlphaMask saying how much of each point shows. Nothing here names a drawing library, so that any
// drawing back end of the renderer (Cairo, a browser canvas) can stand behind the same materials.
#pragma once

#include <functional>
#include <map>
#include <source_location>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Registration.h"

namespace Engine {

class Image;

// How much of a picture a material lets through: nothing, all of it (plainly), or the part under
// its mask.
enum class MaterialCoverage { None, Partial, Full };

// What a material may do to the picture it is applied to, in the picture's local space (y up, the
// units of MaterialPass::rect). Every clip narrows what shows; nothing is drawn here.
class MaterialCanvas {
 public:
  virtual void ClipRect(double x, double y, double width, double height) = 0;
  // An outline, point by point: MoveTo starts it, LineTo adds a corner, ClipOutline closes it and
  // narrows what shows to its inside (non-zero winding).
  virtual void MoveTo(double x, double y) = 0;
  virtual void LineTo(double x, double y) = 0;
  virtual void ClipOutline() = 0;

 protected:
  ~MaterialCanvas() = default;
};

// How much of each point of a picture shows (for MaterialCoverage::Partial): a gradient of alpha,
// linear from (x0, y0) to (x1, y1) or radial from the circle (x0, y0, r0) to (x1, y1, r1), through
// stops at offsets 0..1, the end stops' alpha holding beyond either end. Its coordinates are in a
// space of the material's choice that `toGradient` maps local space into (identity: local space).
// The alphas are final: they include the picture's own alpha.
struct AlphaMask {
  enum class Shape { None, Linear, Radial };
  struct Stop {
    double offset, alpha;
  };
  // (x, y) -> (xx * x + xy * y + dx, yx * x + yy * y + dy), in double precision as the pixels need.
  struct Map {
    double xx = 1, yx = 0, xy = 0, yy = 1, dx = 0, dy = 0;
  };

  Shape shape = Shape::None;
  double x0 = 0, y0 = 0, r0 = 0, x1 = 0, y1 = 0, r1 = 0;
  std::vector<Stop> stops;
  Map toGradient;

  static AlphaMask Linear(double x0, double y0, double x1, double y1);
  static AlphaMask Radial(double x0, double y0, double r0, double x1, double y1, double r1);
  AlphaMask& AddStop(double offset, double alpha);
  explicit operator bool() const { return shape != Shape::None; }
};

struct MaterialPass {
  MaterialCanvas& canvas;
  const Image& image;
  Rect rect;         // the picture's rectangle in local space
  double alpha = 1;  // the picture's alpha; a material may change it
  AlphaMask mask;    // for Partial; none draws through whatever the material clipped
};

using MaterialFunction = std::function<MaterialCoverage(MaterialPass& pass)>;

class MaterialRegistry {
 public:
  // Adds a material; a name taken already (or an empty function) is refused and logged as an error
  // naming both registrations, the first being kept. Answers whether `name` now draws `function`'s way.
  bool Register(const std::string& name, MaterialFunction function,
                std::source_location where = std::source_location::current());
  // Puts `function` in place of whatever `name` drew, or adds it (an empty one removes it).
  void Replace(const std::string& name, MaterialFunction function,
               std::source_location where = std::source_location::current());
  void Remove(const std::string& name);
  // nullptr for an unknown name (the picture is then drawn plainly).
  const MaterialFunction* Find(const std::string& name) const;
  std::vector<std::string> Names() const;

 private:
  struct Entry {
    MaterialFunction function;
    RegistrationSite site;
  };
  std::map<std::string, Entry> materials;
};

}  // namespace Engine
