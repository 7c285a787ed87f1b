// One tube of the paint-tube close-up. Squeezed, its paint runs out of the nozzle mark by mark
// ("PaintTubeLength1" to its length, a tenth of a second each) and ends in a blob
// ("PaintTubePaint"); "PaintTubeLength0" is the tube's own colour band and always shows.
#pragma once

#include "engine/core/Component.h"
#include <string>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"

namespace Paint {

class PaintTubeUnit : public Engine::Component {
 public:
  static constexpr int MAX_LENGTH = 4;
  static constexpr float STEP_SECONDS = 0.1f;
  static constexpr const char* PAINT = "PaintTubePaint";
  static constexpr const char* LENGTH_PREFIX = "PaintTubeLength";

  void Init(int length);
  // The paint's marks one by one, "Tube" with the last; marks the tube squeezed at once.
  Engine::SequencePtr PlaySqueeze();
  // Gives the paint, its marks and the band the unit's colour.
  void UpdateColor();
  bool Squeezed() const { return squeezed; }

  void DescribeFields(Engine::Fields& fields) override;

  int length = 0;
  // The paint's colour, set in the scene.
  Engine::Color color{1, 1, 1, 1};

 private:
  void SetShown(const std::string& path, bool shown) const;
  bool squeezed = false;
};

}  // namespace Paint
