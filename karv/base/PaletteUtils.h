// The colours the framework shares: the room's accent (selection marker, links), which the room's
// configuration sets from its own editor colour, and a clear white.
#pragma once

#include "engine/core/Math.h"

namespace Karv {

class PaletteUtils {
 public:
  // The studio's accent, #e0703a, until the room sets its own.
  static constexpr Engine::Color DEFAULT_ACCSENT{0xe0 / 255.0f, 0x70 / 255.0f, 0x3a / 255.0f, 1};
  static inline Engine::Color accsent = DEFAULT_ACCSENT;
  static constexpr Engine::Color transparent{1, 1, 1, 0};

  // The accent back to its default (part of Engine::ResetAll).
  static void Reset() { accsent = DEFAULT_ACCSENT; }
};

}  // namespace Karv
