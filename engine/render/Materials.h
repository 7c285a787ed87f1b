// Named drawing effects for pictures (Image::Material): the game registers its own, the renderer
// knows none by name. A material runs with the context in the picture's local space (y up) after the
// picture's fill is clipped; it may clip further, scale `alpha`, or hand back a mask pattern.
#pragma once

#include <cairo.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Image;

// How much of a picture a material lets through: nothing, all of it (plainly), or the part under
// `mask` (the pattern's alpha already includes the picture's alpha).
enum class MaterialCoverage { None, Partial, Full };

struct MaterialPass {
  cairo_t* cr = nullptr;
  const Image* image = nullptr;
  Rect rect;                         // the picture's rectangle in local space
  double alpha = 1;                  // the picture's alpha; a material may change it
  cairo_pattern_t* mask = nullptr;   // for Partial: a pattern the renderer destroys after use
};

using MaterialFunction = std::function<MaterialCoverage(MaterialPass& pass)>;

class MaterialRegistry {
 public:
  // Replaces any material of that name.
  void Register(const std::string& name, MaterialFunction function);
  void Remove(const std::string& name);
  // nullptr for an unknown name (the picture is then drawn plainly).
  const MaterialFunction* Find(const std::string& name) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, MaterialFunction> materials;
};

}  // namespace Engine
