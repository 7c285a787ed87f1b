// Named drawing effects for pictures (Image::Material): the game registers its own, the renderer
// knows none by name. A material runs with the context in the picture's local space (y up) after the
// picture's fill is clipped; it may clip further, scale `alpha`, or hand back a mask pattern.
#pragma once

#include <cairo.h>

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
